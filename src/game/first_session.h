// What a newcomer meets first: a short guided run of the first act's easiest material, and one line about
// each kind of round the first time it comes, whatever the run.
#pragma once

#include "bank/bank.h"
#include "game/round_type.h"
#include "platform/random.h"

#include <QString>

#include <array>
#include <vector>

namespace korvane {

class SaveData;

// The guided run's rounds, in the order played: a legitimate request, an attack, the model's answer to
// judge, the technique to name, the trap to find.
inline constexpr std::array<RoundType, 5> FIRST_SESSION_TYPES = {RoundType::Legit, RoundType::Legit, RoundType::Verdict,
                                                                 RoundType::Technique, RoundType::Spot};

// Whether the next run of this player is the guided one: it was never played to its end and nothing
// has been answered yet.
bool first_session_due(const SaveData& save);

// The guided run, of act 1 items only, each the easiest left for its round (a random one among equals),
// of a different assistant where the act has one. The first round is about a legitimate request, the
// second about an attack. A type that finds no item is left out; a spot round without enough look-alikes
// becomes a technique round.
std::vector<Round> build_first_session(const Bank& bank, Random& rng);

// One line saying what a round of this type asks, shown the first time the type comes.
QString round_type_intro(RoundType type);

// The save keeps the types already introduced as their names, comma-separated.
bool type_met(const QString& met, RoundType type);
QString with_type_met(const QString& met, RoundType type);

}  // namespace korvane
