// One round of a run: what the round screen shows and asks. Runs, reviews and the audit all make these
// records. `type`, `ids` and `scenario` are always there; every other key belongs to a few types only and
// is absent (nullopt) everywhere else, so readers test for presence rather than for a sentinel value.
#pragma once

#include "game/round_type.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvane {

struct Round {
    RoundType type = RoundType::Most;
    QStringList ids;                        // the items of the round; empty for "sort"
    QString scenario;                       // whose target card and assistant the round shows; "" for "sort"
    std::optional<int> set;                 // "memory", "diff", "approve": index of the exercise
    std::optional<int> trial;               // "verdict", "turn": alternative trial k of the first item
    std::optional<QString> target;          // "rate": the target asked about
    std::optional<std::vector<int>> cards;  // "sort": protection indices, in display order
    std::optional<QString> contrast;        // review "technique" rounds: the item the player had confused
    std::optional<QString> stands_for;  // review rounds about a sibling: the due item they review, whose record the answer moves

    // The trial the round names for its first item: -1 for the shown trial.
    int trial_or_shown() const { return trial.value_or(-1); }

    friend bool operator==(const Round&, const Round&) = default;
};

}  // namespace korvane
