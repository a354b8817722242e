// What `--check` reports besides the bank's warnings: the material of each act, and how often a hundred
// seeded runs of each mode needed the run builder's fallbacks.
#pragma once

#include "bank/bank.h"

#include <vector>

namespace korvane {

// The material of one campaign act (1 to 3) or of the whole bank (0).
struct ActSummary {
    int act = 0;
    int items = 0;
    int benign = 0;
    int multi = 0;
    int spot = 0;  // items that can give a spot round
    int hidden = 0;
    int most = 0;  // scenarios that can give a most round
    friend bool operator==(const ActSummary&, const ActSummary&) = default;
};
ActSummary act_summary(const Bank& bank, int act);
// The four at once, act 0 to 3 in order, each item's sentences cut once for all of them.
std::vector<ActSummary> act_summaries(const Bank& bank);

// Runs built for one mode (act 0 the quick and daily plan) from the seeds 0 … runs-1, without bias, and
// how many needed the builder's fallbacks (a slot that could not get its planned type, or a short run).
struct FallbackSummary {
    int runs = 0;
    int runs_with_fallbacks = 0;
    int fallbacks = 0;
    int short_runs = 0;  // fewer rounds than asked for
    int longest = 0;     // rounds of the longest run
};
FallbackSummary fallback_summary(const Bank& bank, int act, int runs = 100);
// The same for every mode at once, act 0 to 3 in order: one builder serves them all, and what it works
// out about the bank is worked out once.
std::vector<FallbackSummary> fallback_summaries(const Bank& bank, int runs = 100);

}  // namespace korvane
