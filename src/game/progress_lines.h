// What the progress screen and the intro say of the figures of game/progress.h and the daily streak,
// in the player's words. The charts show the same figures; these sentences are also their text
// equivalents for screen readers.
#pragma once

#include "game/daily_streak.h"
#include "game/progress.h"

#include <QString>
#include <QStringList>

namespace korvane {

// A share as a whole percentage, halves away from zero: 2 of 3 gives 67.
int percent_of(int part, int whole);

// The discernment of the period in words: its last week with decisions and the whole period.
QStringList discernment_summary(const ProgressFigures& f);
// The balance between missed attacks and false alarms over the period, then how it moves.
QString lean_line(const ProgressFigures& f);
QString trend_line(const ProgressFigures& f);
// One level of confidence: « Je devine : juste 3 fois sur 6 (50 %). »
QString calibration_line(const ProgressFigures& f, int level);
// Whether the player's confidence follows their results.
QString calibrated_line(const ProgressFigures& f);

// The streak as the intro shows it (capitals, as the intro's small lines): its length and the grace day.
QString streak_line(const DailyStreak& s);
// The day's next step: the review when something is due, else the run of the day, else nothing left.
enum class NextStep { Review, Daily, Done };
NextStep next_step(int due, double daily_score);
QString next_step_text(NextStep step, int due);

}  // namespace korvane
