// Screens too long to build within a frame build their first part at once and the rest a piece at a
// time (per turn of the event loop, or per frame), before the player can scroll to it: the library's
// family cards, a most reveal's result panels, a long transcript's turns.
#pragma once

#include <QObject>
#include <QTimer>

class QQuickWindow;

#include <functional>
#include <vector>

namespace korvane {

// The steps still to run, one per turn of the event loop, on a timer of its own; it belongs to the
// owner given to `build_progressively` and goes with it.
class ProgressiveBuild : public QObject {
public:
    ProgressiveBuild(QObject* owner, std::vector<std::function<void()>> steps, std::size_t done, std::function<void(int)> left,
                     std::function<bool()> wanted);
    // Runs the next steps again, on the following turns, if they were waiting to be wanted.
    void resume();
    // Runs every step still to come, now.
    void finish();

private:
    void next();

    std::vector<std::function<void()>> steps_;
    std::size_t done_;
    std::function<void(int)> left_;
    std::function<bool()> wanted_;
    QTimer timer_;
};

// Runs the first `now` steps at once and the others one per turn of the event loop, on a timer that
// `owner` owns: when the owner goes (the screen is left), the steps still to come go with it. `left`
// is told how many steps remain, after those run at once and after each later one.
// With `wanted`, a step runs only while it says more is needed (what the player can see is not built
// yet); otherwise the building waits, until the caller resumes it. Returns nullptr when every step ran.
ProgressiveBuild* build_progressively(QObject* owner, std::vector<std::function<void()>> steps, std::size_t now,
                                      std::function<void(int)> left = {}, std::function<bool()> wanted = {});

// The same, one step per frame of `window`: each step waits until the window has shown what the one
// before it added, so the first frame holds only what was built at once. Without a window, one step per
// turn of the event loop.
ProgressiveBuild* build_frame_by_frame(QObject* owner, std::vector<std::function<void()>> steps, std::size_t now,
                                       std::function<void(int)> left, QQuickWindow* window);

}  // namespace korvane
