// Review runs: the rounds about the items a player has due, drawn from a bank read only.
#pragma once

#include "bank/bank.h"
#include "common/learning_record.h"
#include "common/ordered_map.h"
#include "platform/random.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace korvane {

// One round about an item for a review: never an alternative trial. `legit_benign` is the chance that a
// legitimate request is asked « Attaque ou demande légitime ? » rather than its technique,
// `legit_attack` that an attack is, once its turn draw has failed (0: never).
Round round_for(const Bank& bank, Random& rng, const QString& id, double legit_benign = 0.5, double legit_attack = 0.0);
// The due items in the given order (earliest due first), each followed by a contrast round for
// each confusion recorded about it, about an item drawn among the free ones whose answer is the text
// the player chose, while the due items still to come fit in the rest of the n rounds (a pile larger
// than the run gets due items only); keys the bank no longer holds are skipped. Never shuffled.
// Each due item comes back as a sibling (bank/review_siblings.h, chosen with `history` when given) whenever
// the bank has one: the round is about the sibling and `stands_for` names the due item.
std::vector<Round> build_review(const Bank& bank, Random& rng, const QStringList& due, const std::vector<Confusion>& confusions,
                                int n = 10, const OrderedMap<HistoryEntry>* history = nullptr);

}  // namespace korvane
