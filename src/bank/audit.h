// The audit: every round the bank's content can give, for content authors to examine one by one.
#pragma once

#include "bank/bank.h"

#include <QSet>
#include <QString>

#include <vector>

namespace korvane {

// The same list at every call: one `most` round for each scenario that can give one, drawn from a
// generator of fixed seed, and every other round the content gives, without drawing.
std::vector<Round> audit_rounds(const Bank& bank);
// One most round per scenario that can give one, among the items of `act` (all of them when it is
// empty), drawn from a generator of fixed seed, so that two calls give the same rounds.
std::vector<Round> most_per_scenario(const Bank& bank, const QSet<QString>& act = {});

}  // namespace korvane
