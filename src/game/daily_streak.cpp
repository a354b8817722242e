#include "game/daily_streak.h"

#include <algorithm>

namespace korvane {

DailyStreak daily_streak(const std::vector<int>& days_played, int today) {
    DailyStreak s;
    int last = -1;
    int since_grace = 0;  // days played since the grace was spent
    for (const int day : days_played) {
        if (day > today) break;
        if (last >= 0 && day <= last) continue;
        const int missed = last < 0 ? -1 : day - last - 1;
        if (missed == 0) {
            ++s.days;
        } else if (missed == 1 && s.grace_left) {
            ++s.days;
            s.grace_left = false;
            since_grace = 0;
        } else {
            s.days = 1;
            s.grace_left = true;
        }
        if (!s.grace_left && missed != 1 && ++since_grace >= GRACE_BACK) s.grace_left = true;
        s.best = std::max(s.best, s.days);
        last = day;
    }
    if (last < 0) return s;
    const int missed = today - last - 1;
    s.played_today = last == today;
    if (missed == 1 && s.grace_left) s.on_grace = true;
    else if (missed >= 1) {
        s.days = 0;
        s.grace_left = true;
    }
    return s;
}

DailyStreak daily_streak(const Journal& journal, int today) {
    std::vector<int> days;
    days.reserve(journal.size());
    for (const auto& entry : journal) days.push_back(entry.first);
    return daily_streak(days, today);
}

}  // namespace korvane
