// The values of the player's learning record that the save keeps (save_data/save_data.h) and that review
// runs and mastery read (bank/review.cpp): the bank sees these values, never the save itself.
#pragma once

#include <QString>

namespace korvane {

// Largest day number the game takes from a file, the clock or the command line (year 2.7 million): day
// arithmetic never overflows. Day numbers are whole days since the Unix epoch.
inline constexpr int DAY_NUMBER_MAX = 1'000'000'000;

// The review record of one item.
struct HistoryEntry {
    int streak = 0;  // right answers in a row; 0 after a wrong one
    int due = 0;     // day number from which the item is due for review (out of it: the day its intervals give)
    int seen = 0;    // answers given about the item
    int ok = 0;      // right answers among them
    // Whether the review looks after the item. An item out of it (right the first time, known for good,
    // or missed while the review was full) is never due; its `due` is kept as the intervals give it, so
    // that a build that knows nothing of this flag reads a true schedule.
    bool in_review = true;

    bool operator==(const HistoryEntry&) const = default;
};

// The streak at which an item leaves the review as known: four right answers in a row, each on its due
// day, the last after three weeks.
inline constexpr int MASTERED_STREAK = 4;

// Whether the review serves the item on day `today`.
inline bool is_due(const HistoryEntry& e, int today) { return e.in_review && e.due <= today; }

// An item answered with another technique's name: the item key and the text of the option chosen.
struct Confusion {
    QString id;
    QString chosen;

    bool operator==(const Confusion&) const = default;
};

}  // namespace korvane
