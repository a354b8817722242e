// The end of a run as values: the records it beats, the act it opens, the badges it earns, the rank its
// ratio gives and the way every screen writes a score. The end screen and the workshop's last screen show
// what these functions decide.
#pragma once

#include "bank/bank.h"
#include "game/run_mode.h"
#include "save_data/save_data.h"

#include <QString>

#include <vector>

namespace korvane {

// The best score of an act of a full run that opens the next one.
inline constexpr double ACT_UNLOCK = 6.0;

// The rounds a run of `act` can hold: one item a round at most, so no more than the act's items (the
// whole bank's for an act that has none, as the run builder then takes them), and no more than a run.
int act_rounds(const Bank& bank, int act, int run_length);
// The best score of an act that opens the next: ACT_UNLOCK for an act whose runs are full, and the same
// share of its rounds, rounded up to the half point, for a shorter one, so that a small bank's act can
// still be passed.
double act_threshold(int rounds, int run_length);

struct Badge {
    QString id;    // key in the save's badges map
    QString name;  // shown
    QString how;   // shown: how it is earned
};
extern const std::vector<Badge> BADGES;

// What the badge conditions look at, at the end of a run or of the workshop.
struct BadgeFacts {
    int legit_streak = 0;       // legitimate requests recognised in a row (the save's signals)
    int sure_total = 0;         // answers given as "Certain", ever
    int sure_ok = 0;            // of which right
    bool review_ended = false;  // a review run has just ended
    bool from_workshop = false;
    int workshop_score = 0;  // the workshop's points, 0 to 4
    bool returning = false;  // back after at least seven days away
    // The facts of `save` with the run's own: `review_ended` for a review run's end.
    static BadgeFacts of(const SaveData& save, bool review_ended, bool from_workshop, int workshop_score, bool returning);
};

// Whether the badge of this id is earned by these facts; false for an id no badge has.
bool badge_holds(const QString& id, const BadgeFacts& facts);

// Adds to `save` the badges the facts earn and it does not hold yet, dated `today`; the new ones, in the
// order of BADGES.
std::vector<Badge> award_badges(SaveData& save, const BadgeFacts& facts, int today);

// Whether an act is open: the first always, any other once the act before it scored `needed`, that
// act's threshold.
bool act_unlocked(const SaveData& save, int act, double needed = ACT_UNLOCK);

// What the end of a run changed in the save.
struct RunRecords {
    bool new_record = false;      // a quick run's or an act's best beaten (a first run that scores beats 0)
    int opened_act = 0;           // the act this run opened, or 0
    bool daily_practice = false;  // a run of the day after the day's first: its score is not kept
};

// Writes the run's records into `save`: a quick run's best, the day's score of a daily run (its first
// attempt of the day only), an act's
// best and the act it opens, and the day of the last finished run. `act` is the act played (1 to 3) in an
// act run, `needed` its threshold for opening the next.
RunRecords record_run_end(SaveData& save, RunMode mode, int act, double score, int today, double needed = ACT_UNLOCK);

// The title the end screen gives to a share of right answers.
QString rank_of(double ratio);

// A score as the game writes it: whole numbers without decimals, halves with a decimal comma.
QString format_score(double x);

}  // namespace korvane
