// What a run's rounds are about and in what order they come, once the builder has drawn them: easy rounds
// first and the hardest last, the first rounds within the acts the player has opened, no assistant
// filling more than a third of the run, and, for a quick run, the items the player has not met yet.
// Nothing here draws from the generator, so the run of the day stays the same for everyone.
#pragma once

#include "bank/bank.h"
#include "common/learning_record.h"
#include "common/ordered_map.h"
#include "platform/random.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace korvane {

// The rounds at the start of a run that stay within the acts the player has opened.
inline constexpr int OPEN_FIRST = 3;

// The difficulty a round asks of the player: that of its first item; a sort round, which has none, asks
// for agent defenses and counts as SORT_DIFFICULTY.
inline constexpr int SORT_DIFFICULTY = 4;
int round_difficulty(const Bank& bank, const Round& round);
// The act of a round's first item; a sort round belongs to the agents' act.
int round_act(const Bank& bank, const Round& round);
// The assistant a round shows (its scenario's bot); "" for a sort round.
QString round_assistant(const Bank& bank, const Round& round);
// The most rounds one assistant may take in a run of `size` rounds: a third, at least one.
int assistant_cap(int size);

// Orders the rounds by difficulty, easiest first, keeping the builder's order among equals; then brings
// forward, into the first OPEN_FIRST places, the earliest rounds of acts up to `opened_act` where a round
// of a later act stands (opened_act 3 or more: no such move).
void rise_in_difficulty(const Bank& bank, std::vector<Round>& rounds, int opened_act);

// Replaces, while one assistant holds more than assistant_cap rounds, its latest rounds that ask about
// one item alone (legit, verdict, technique, turn, lever, loupe) by a round of the same type about a free
// item of the same kind and of a less present assistant, the closest in difficulty (first in file order
// among equals). `act` above 0 keeps the replacements in that act. A round that alone shows a model that
// gave in is kept. `prefer` narrows the candidates (none: every candidate; an empty answer: no replacement).
void spread_assistants(const Bank& bank, std::vector<Round>& rounds, int act = 0,
                       const std::function<QStringList(const QStringList&)>& prefer = {});

// Makes sure, when `opened_act` is below 3, that at least OPEN_FIRST rounds are about items of the
// opened acts, replacing the easiest rounds of later acts as spread_assistants does.
void open_first(const Bank& bank, std::vector<Round>& rounds, int opened_act,
                const std::function<QStringList(const QStringList&)>& prefer = {});

// What every built run goes through: spread_assistants, open_first, then rise_in_difficulty.
void arrange_run(const Bank& bank, std::vector<Round>& rounds, int act, int opened_act,
                 const std::function<QStringList(const QStringList&)>& prefer = {});

// A run as a mode asks for it, built by RunBuilder and arranged. `history` set (a quick run): the
// builder draws fresh material (fresh_candidates) as of day `today`; unset (the run of the day, the
// acts): the player's record plays no part.
struct RunRequest {
    int n = 10;
    int act = 0;         // 0: the general plan; 1 to 3: that act
    int bias = 0;        // RunBuilder::bias
    int opened_act = 3;  // the highest act the player has opened
    const OrderedMap<HistoryEntry>* history = nullptr;
    int today = 0;
};
std::vector<Round> build_arranged_run(const Bank& bank, Random& rng, const RunRequest& request);

// The day a history entry's item was last answered, from its due day and the interval its streak gave.
int last_seen_day(const HistoryEntry& entry);
// The candidates a quick run should draw from: never an item due for review (unless nothing else is
// left); the items never answered when there are any; else the half answered longest ago, in file order.
QStringList fresh_candidates(const QStringList& candidates, const OrderedMap<HistoryEntry>& history, int today);

}  // namespace korvane
