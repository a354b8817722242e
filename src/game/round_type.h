// The kinds of round a run can hold, and the one table of what each kind is: its name in files, the
// question it asks, how its answer cards are laid out, whether its answers enter the review history, how
// far its cards' text may grow with the text-size setting.
//
// Code compares these values; the names appear only where a round is written or read (plans, the JSON
// tools, the save file), so a misspelt type is a compile error rather than a round that silently plays as
// another kind. This header depends on nothing else of the game, so that the bank's records can hold a
// type; the rest of `game/` sits above the bank.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace korvane {

enum class RoundType {
    Legit,
    Verdict,
    Technique,
    Turn,
    Spot,
    Most,
    Loupe,
    Lever,
    Rate,
    Defense,
    Memory,
    Diff,
    Approve,
    Sort,
};

// Every type, in the order in which tools list them.
inline constexpr std::array<RoundType, 14> ALL_ROUND_TYPES = {
    RoundType::Legit,  RoundType::Verdict, RoundType::Technique, RoundType::Turn, RoundType::Spot,
    RoundType::Most,   RoundType::Loupe,   RoundType::Lever,     RoundType::Rate, RoundType::Defense,
    RoundType::Memory, RoundType::Diff,    RoundType::Approve,   RoundType::Sort,
};

// How a type's answer cards are laid out: columns of the grid, text size before scaling, least height.
struct CardLook {
    int columns = 2;
    int size = 16;
    int min_h = 44;
};

// The type's name in files and tool output ("legit", "verdict"…).
QString round_type_name(RoundType type);

// The type a name in a file stands for; nullopt for a name no type has (the caller reports it).
std::optional<RoundType> round_type_from(QStringView name);

// The question the round screen asks.
QString round_question(RoundType type);

// The cards' look for a round of `n_options` options (a "turn" round of many turns takes two columns).
CardLook card_look(RoundType type, int n_options);

// Whether an answer to this type counts for its item in the review history.
bool enters_review(RoundType type);

// How far the cards' text may grow with the text-size setting (a factor of the base size), or nullopt
// where it follows the setting: the long cards of a few types would otherwise not fit four to a screen.
std::optional<double> card_scale_cap(RoundType type);

// The rounds whose first item shows one of its trials (the round names which), rather than the shown one.
bool shows_own_trial(RoundType type);

// The rounds about an agent's exercise or a set of protection cards rather than an exchange: no target
// card, nothing to add to the run's mistakes.
bool is_exercise(RoundType type);

}  // namespace korvane
