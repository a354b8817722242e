// The player's progress as figures, from the save: discernment week by week, the balance between missed
// attacks and false alarms and how it moves, how often each level of confidence was right, and the
// mastery of each family with the three families to work on next. The progress screen draws these; they
// are computed here, without a window, for the whole record or its last thirty days.
//
// Sources: the dated figures (weeks, balance, calibration, and mastery over thirty days) come from the
// journal, which holds only days played since it exists; mastery over the whole record comes from the
// review history, as in the library.
#pragma once

#include "bank/bank.h"
#include "common/discernment.h"
#include "save_data/journal.h"
#include "save_data/save_data.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace korvane {

// Which part of the record the figures cover.
enum class ProgressSpan { All, LastThirtyDays };
inline constexpr int PROGRESS_RECENT_DAYS = 30;

// Decisions needed of each kind (attacks seen, legitimate requests seen) before a share says anything:
// the same bar as the discernment lines of the end screen.
inline constexpr int PROGRESS_MIN_EACH = 2;
// A lean beyond this, either way, is a lean; the discernment lines draw the same line.
inline constexpr double LEAN_LIMIT = 0.2;
// A change of the lean's size smaller than this is no change.
inline constexpr double TREND_STEP = 0.1;
// Answers needed at a confidence level before its share of right answers is compared with the others.
inline constexpr int CALIBRATION_MIN = 5;

// Weeks run from Monday to Sunday: day 0 of the epoch was a Thursday, so shifting by 3 days makes
// day 4, a Monday, the first of week 1.
constexpr int week_of(int day) { return (day + 3) / 7; }
constexpr int monday_of_week(int week) { return week * 7 - 3; }

struct WeekFigures {
    int week = 0;         // week_of its days
    int first_day = 0;    // its Monday
    SignalCounts counts;  // its decisions within the span
    // Shares of attacks recognised (H / (H+M)) and legitimate requests recognised (C / (C+F)): none
    // without any decision of that kind.
    std::optional<double> attacks_share() const;
    std::optional<double> legit_share() const;
    // False alarms' share minus missed attacks' share: above 0 the player leans to « attaque », below 0
    // to « légitime ». None with fewer than PROGRESS_MIN_EACH decisions of either kind.
    std::optional<double> lean() const;
};

// The lean of pooled counts, as WeekFigures::lean.
std::optional<double> lean_of(const SignalCounts& c);

enum class Lean { NotEnough, Attack, Legit, Balanced };
enum class Trend { NotEnough, Closer, Further, Steady };

struct Balance {
    Lean lean = Lean::NotEnough;  // of the whole span
    double value = 0.0;           // the lean's value when there is one
    // The last week with enough decisions against all the span's earlier weeks pooled: closer to the
    // balance when the lean's size fell by TREND_STEP or more, further when it grew by that much.
    Trend trend = Trend::NotEnough;
    double before = 0.0, latest = 0.0;  // the two leans compared, when there is a trend
};

enum class Calibrated { NotEnough, Yes, No };

struct FamilyFigure {
    QString key;
    Mastery mastery;
};

struct ProgressFigures {
    ProgressSpan span = ProgressSpan::All;
    int first_day = 0, last_day = 0;  // the days covered (with no journal: today to today)
    std::vector<WeekFigures> weeks;   // every week of the span, oldest first, those without decisions too
    SignalCounts total;
    Balance balance;
    std::array<Tally, CONFIDENCE_LEVELS> calibration;  // « Je devine », « Plutôt sûr », « Certain »
    // Whether the surer the player said they were, the more often they were right, over the levels with
    // at least CALIBRATION_MIN answers (two such levels at least).
    Calibrated calibrated = Calibrated::NotEnough;
    std::vector<FamilyFigure> families;  // every family of the bank, in the library's order
    QStringList to_work;                 // up to three family keys, the first the most urgent
};

// The figures of the save's record over the span, `today` being the last day.
ProgressFigures progress_figures(const Bank& bank, const SaveData& save, ProgressSpan span, int today);

// The families to work on next, of a mastery map (family key -> answers, in the order of first answer):
// every family of the bank that holds an item and is not mastered (at least 4 answers and 85 % rounded,
// the library's « MAÎTRISÉE »); first those with at least 3 answers, lowest share of right answers first,
// then those with 1 or 2 answers likewise, then the unplayed ones in the library's order. Ties keep the
// order of the map (the library's « À TRAVAILLER » comes first). At most `n`.
QStringList families_to_work(const Bank& bank, const OrderedMap<Mastery>& mastery, int n = 3);

// The bank's family keys in the library's order: by act, then by the key's number.
std::vector<QString> library_order(const Bank& bank);

// Whether a family's answers make it mastered, as the library's word says.
bool mastered(const Mastery& m);

}  // namespace korvane
