// The progress screen: the player's discernment week by week, the balance between missed attacks and
// false alarms, how often each level of confidence was right, and the mastery of each family with the
// three to work on next, for the whole record or its last thirty days; drawn as the kit's charts, each
// followed by its words. And the page of one family, as the library shows it, opened from there.
#pragma once

#include "bank/bank.h"
#include "game/daily_streak.h"
#include "game/progress.h"

#include <QString>

#include <functional>

class QQuickItem;

namespace korvane::screens {

struct ProgressView {
    const Bank& bank;
    ProgressFigures figures;
    DailyStreak streak;
    bool wide = false;  // a full-HD window or wider: the panels two by two
};

struct ProgressActions {
    std::function<void(ProgressSpan)> span;             // the other period
    std::function<void(const QString& family)> family;  // a family's page
    std::function<void()> back;
};

QQuickItem* progress_screen(const ProgressView& v, const ProgressActions& a);

}  // namespace korvane::screens
