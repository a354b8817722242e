// The kinds of run the game plays. A run's kind decides what its end records, what «Rejouer» starts and
// which line ends its score; the key is how the kind is written wherever it leaves the program (the
// command line, the logs, the test reports).
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace korvane {

enum class RunMode {
    Quick,   // ten rounds of what the player has opened, biased by the recent answers
    Daily,   // the same ten rounds for everyone on a day; only its first attempt of the day counts
    Act,     // the rounds of one act of the campaign
    Review,  // the items due for review today
    First,   // a newcomer's short guided run of the first act
};

// "quick", "daily", "act", "review" or "first".
QString run_mode_key(RunMode mode);
// The kind of run of that key; nullopt for any other text.
std::optional<RunMode> run_mode_from_key(QStringView key);

}  // namespace korvane
