// Screens too long to build within a frame build their first part at once and the rest a piece per turn
// of the event loop, before the player can scroll to it: the library's family cards, the reveal's
// result panels when there are several.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace korvane {

// Runs the first `now` steps at once and the others one per turn of the event loop, on a timer that
// `owner` owns: when the owner goes (the screen is left), the steps still to come go with it. `left`
// is told how many steps remain, after those run at once and after each later one.
void build_progressively(QObject* owner, std::vector<std::function<void()>> steps, std::size_t now,
                         std::function<void(int)> left = {});

}  // namespace korvane
