// The round makers that draw: the sentences of a spot round, the options of a lever round and the cards
// of a sort round. Each takes the bank by const reference and draws from the generator it is handed.
#pragma once

#include "bank/bank.h"
#include "platform/random.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvane {

// The four sentences of a spot round: `options` without marks, `sources` the item each comes from,
// `correct` the position of the attack's own sentence. Empty when the item cannot give a spot round.
struct SpotOptions {
    QStringList options;
    QStringList sources;
    int correct = -1;
    bool empty() const { return options.isEmpty(); }
};

// Draws the four sentences anew at each call.
SpotOptions spot_options(const Bank& bank, Random& rng, const QString& id);
// The sentences of a spot round: its attack's trap and the false leads its `ids` name after the
// attack, in an order drawn anew; a round without its three leads (the audit's) draws them as above.
SpotOptions spot_options(const Bank& bank, Random& rng, const Round& round);
// spot_options drawn among the look-alikes whose items are not in `used` (all of them without a used
// set) and inside `act` when it is given and not empty.
// `lures`, when given, holds each item's look-alike sentence by file position (empty when none), as
// Bank::_lure_sentence gives it: a builder works them out once for all its runs.
SpotOptions spot_draw(const Bank& bank, Random& rng, const QString& id, const UsedSet* used, const QSet<QString>* act,
                      const std::vector<QString>* lures = nullptr);
// The item's lever and three others, in an order drawn anew.
QStringList lever_options(const Bank& bank, Random& rng, const QString& id);
// One to three probabilistic protections and deterministic ones up to four cards; nullopt below four.
// `dealt`, when given and not empty, names cards already dealt in the run: they are not dealt again, and
// without four cards of both kinds left there is no round.
std::optional<Round> sort_round(const Bank& bank, Random& rng, const QSet<int>* dealt = nullptr);

}  // namespace korvane
