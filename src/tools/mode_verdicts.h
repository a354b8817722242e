// The verdict of `--check` for each mode: whether it plays as the game promises it, and if not why, in
// French. It reads the bank's material and the game's rule for opening an act, so it sits above both.
#pragma once

#include "bank/bank.h"
#include "bank/bank_check.h"

#include <QString>

#include <vector>

namespace korvane {

struct ModeVerdict {
    QString mode;  // "partie rapide", "acte 2" …
    bool playable = true;
    QString why;  // what the player would meet, and what to add; "" when the mode plays fully
};

// `plans` holds the fallback summaries of act 0 (the quick run and the run of the day) and of acts 1 to
// 3, in that order.
std::vector<ModeVerdict> mode_verdicts(const Bank& bank, const std::vector<FallbackSummary>& plans);

}  // namespace korvane
