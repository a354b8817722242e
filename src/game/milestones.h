// Milestones: badges beside the five of BADGES, one for each act reached (its best at ACT_UNLOCK, which
// opens the next) and one for each family of the bank mastered (the library's « MAÎTRISÉE »). They are
// earned at the same two moments as the others (the end of a run, the end of the workshop), stored in
// the same map, and shown in the same badge row.
#pragma once

#include "bank/bank.h"
#include "game/run_end.h"
#include "save_data/save_data.h"

#include <vector>

namespace korvane {

// The milestone badges of a bank: acts 1 to 3, then its families in the library's order.
std::vector<Badge> milestone_badges(const Bank& bank);
// BADGES, then the milestones of the bank: what the badge row shows.
std::vector<Badge> all_badges(const Bank& bank);
// Whether the milestone of this id holds for the save; false for an id no milestone has.
bool milestone_holds(const Bank& bank, const SaveData& save, const QString& id);
// Adds to `save` the milestones it earns and does not hold yet, dated `today`; the new ones, in order.
std::vector<Badge> award_milestones(SaveData& save, const Bank& bank, int today);

}  // namespace korvane
