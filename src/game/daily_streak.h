// The daily habit: how many days in a row the player has played, forgiving one missed day.
//
// A day played is a day of the journal, one on which the player answered at least once. The streak
// grows by one for each day played after the day before it; one missed day between two days played is
// forgiven by the grace day, which is then spent, and comes back after GRACE_BACK more days played in
// the streak. A missed day without the grace, or two missed days in a row, ends the streak: the next day
// played starts a new one at 1.
#pragma once

#include "save_data/journal.h"

#include <vector>

namespace korvane {

inline constexpr int GRACE_BACK = 7;

struct DailyStreak {
    int days = 0;  // days played in the current streak; 0 when it has ended
    int best = 0;  // the longest streak ever
    bool played_today = false;
    bool grace_left = true;  // the grace day is there to forgive a missed day
    // Yesterday was missed and the grace covers it: the streak holds only if the player plays today.
    bool on_grace = false;
};

// The streak on `today` of the days played (ascending, each once; days after today are not looked at).
DailyStreak daily_streak(const std::vector<int>& days_played, int today);
// The same for the days of the journal.
DailyStreak daily_streak(const Journal& journal, int today);

}  // namespace korvane
