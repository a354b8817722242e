// The journal: what the player judged, day by day, so that progress can be shown over time.
//
// The rest of the learning record keeps no dates beyond the next review of each item; the journal keeps,
// for each day on which the player answered, the decisions « attaque ou légitime » (H, M, F, C), the
// right answers per level of confidence and the right answers per technique family. One entry per day
// played, whatever the number of answers, so the file grows with the days, not with the answers.
//
// It is stored in a section of its own, `[journal]`, under the key `days`: a file without it loads as an
// empty journal, and the other sections do not depend on it.
#pragma once

#include "common/discernment.h"

#include <QMap>
#include <QString>

#include <array>
#include <map>
#include <string>

namespace korvane {

// Right answers among answers.
struct Tally {
    int ok = 0;
    int seen = 0;

    bool operator==(const Tally&) const = default;
};

// The confidence levels a round offers, in the order of its row: « Je devine », « Plutôt sûr », « Certain ».
inline constexpr int CONFIDENCE_LEVELS = 3;

struct JournalDay {
    SignalCounts signals;                             // decisions « attaque ou légitime » of the day
    std::array<Tally, CONFIDENCE_LEVELS> confidence;  // answers given at each level, and the right ones
    QMap<QString, Tally> families;                    // family key ("20") -> answers that fed the review

    bool operator==(const JournalDay& o) const {
        return signals.H == o.signals.H && signals.M == o.signals.M && signals.F == o.signals.F && signals.C == o.signals.C &&
               confidence == o.confidence && families == o.families;
    }
};

// Day number -> what was judged that day, in day order.
using Journal = std::map<int, JournalDay>;

// Whether a text can be a family key of the journal: the decimal digits of a whole number, as the bank
// writes them. Anything else is neither noted nor read back.
bool journal_family_key(const QString& key);

// One answer, on `day`: its decision letter ("H", "M", "F", "C" or "" for a round that gives none), the
// confidence level chosen (0 to 2; anything else is not counted), whether it was right, and the family
// of the item whose review it fed ("" when it fed none).
void note_answer(Journal& journal, int day, const QString& signal, int confidence, bool right, const QString& family);

}  // namespace korvane
