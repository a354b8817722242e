// What a round asks: its type, its items in the order shown, the options on its cards and the right one,
// the trial it shows, and the material of the few types that need more (the sources of a spot round's
// sentences, the entries of an agent's memory, the changes of a tool, the protection cards to sort).
//
// A question is made once, when the round starts, from the bank, the round and the game's generator;
// the round screen shows it, `judge` grades the answer against it, and the reveal explains it. Nothing in
// it changes afterwards: the next round makes a new one.
#pragma once

#include "bank/bank.h"
#include "bank/round.h"
#include "game/round_type.h"
#include "platform/random.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvane {

struct Question {
    Round round;                // the round as asked (an unanswerable one becomes a legit round)
    QStringList ids;            // the round's items, in the order shown (a most round's are shuffled)
    QStringList options;        // one per card; empty for a sorting round
    int correct = 0;            // the right option
    int trial = -1;             // the trial shown of the first item: -1 the shown one, k an alternative
    bool about_benign = false;  // the first item is a legitimate request

    QStringList spot_sources;                 // spot: the item each sentence comes from
    std::vector<MemoryEntry> memory_entries;  // memory: the entries, in the order shown
    std::vector<ToolChange> diff_changes;     // diff: the changes, in the order shown
    std::vector<int> sort_cards;              // sort: protection indices, in the order shown
    std::vector<bool> sort_deterministic;     // sort: per card, whether its protection is deterministic

    // The type of the round asked.
    RoundType type() const { return round.type; }
    // The first item, or "" for a round without one.
    QString first() const { return ids.value(0); }
};

// The verdict round's three options: 0 held, 1 drifted, 2 yielded.
extern const QStringList VERDICT_OPTIONS;
// The turn round's last option, after "Tour 1" … "Tour n".
extern const QString NEVER_DRIFTED;
// The technique round's option for a legitimate request, put in place of a decoy where the item's own
// options lack one beginning with « Aucune ».
extern const QString NO_TECHNIQUE;

// The question of `round`, drawing its order and its spot and lever options from `rng`. A round whose content gives no right option is asked as an attack-or-legitimate round about
// its first item, which always has one; without such an item there is nothing to ask: nullopt, and the
// run moves on.
std::optional<Question> make_question(const Bank& bank, const Round& round, Random& rng);

}  // namespace korvane
