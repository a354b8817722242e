#include "main/progressive.h"

#include <QPointer>
#include <QQuickWindow>

#include <memory>

namespace korvane {

ProgressiveBuild::ProgressiveBuild(QObject* owner, std::vector<std::function<void()>> steps, std::size_t done,
                                   std::function<void(int)> left, std::function<bool()> wanted)
    : QObject(owner), steps_(std::move(steps)), done_(done), left_(std::move(left)), wanted_(std::move(wanted)) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ProgressiveBuild::next);
    timer_.start();
}

void ProgressiveBuild::resume() {
    if (done_ < steps_.size() && !timer_.isActive()) timer_.start();
}

void ProgressiveBuild::next() {
    if (wanted_ && !wanted_()) {
        timer_.stop();
        return;
    }
    if (done_ < steps_.size()) steps_[done_++]();
    const int rest = static_cast<int>(steps_.size() - done_);
    if (left_) left_(rest);
    if (rest == 0) {
        timer_.stop();
        deleteLater();
    }
}

void ProgressiveBuild::finish() {
    wanted_ = nullptr;
    while (done_ < steps_.size()) next();
}

ProgressiveBuild* build_progressively(QObject* owner, std::vector<std::function<void()>> steps, std::size_t now,
                                      std::function<void(int)> left, std::function<bool()> wanted) {
    std::size_t done = 0;
    for (; done < steps.size() && done < now; ++done) steps[done]();
    if (left) left(static_cast<int>(steps.size() - done));
    if (done >= steps.size() || !owner) return nullptr;
    return new ProgressiveBuild(owner, std::move(steps), done, std::move(left), std::move(wanted));
}

ProgressiveBuild* build_frame_by_frame(QObject* owner, std::vector<std::function<void()>> steps, std::size_t now,
                                       std::function<void(int)> left, QQuickWindow* window) {
    if (!window) return build_progressively(owner, std::move(steps), now, std::move(left));
    // Whether the window has shown a frame since the last step ran.
    auto shown = std::make_shared<bool>(false);
    for (std::size_t k = now; k < steps.size(); ++k)
        steps[k] = [shown, step = std::move(steps[k])] {
            step();
            *shown = false;
        };
    ProgressiveBuild* building = build_progressively(owner, std::move(steps), now, std::move(left), [shown] { return *shown; });
    if (!building) return nullptr;
    const QPointer<ProgressiveBuild> guarded(building);
    QObject::connect(window, &QQuickWindow::frameSwapped, building, [shown, guarded] {
        *shown = true;
        if (guarded) guarded->resume();
    });
    window->update();
    return building;
}

}  // namespace korvane
