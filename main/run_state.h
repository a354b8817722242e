// The state of the run being played: its kind, its rounds and where the player is in them, and what the
// answers so far added up to. `_begin` sets it afresh; the answer, the header and the end screen read it.
#pragma once

#include "bank/round.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace korvane {

struct RunState {
    QString mode = QStringLiteral("quick");  // "quick", "daily", "act" or "review"
    int act = 0;                             // the act played, in an act run
    // The difficulty bias the run was built with (bank/run_builder.h): from the recent answers, 0 for
    // the run of the day.
    int bias = 0;
    std::vector<Round> rounds;
    int index = 0;                           // the round on display
    double score = 0.0;                      // 1 per right answer, 0.5 per partly right one
    int streak = 0;                          // right answers in a row
    int best_streak = 0;
    QStringList mistakes;                    // items answered wrongly or partly, in answer order
    QStringList met;                         // items the run showed, in the order met
    QString signals;                         // the run's decision signals, one letter each
    std::array<int, 2> sure {0, 0};          // answers given as "Certain": right, total
};

}  // namespace korvane
