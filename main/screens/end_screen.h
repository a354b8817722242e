// The end of a run, summed up: the rank, the new record, the score line, what the run taught (its
// decisions, its confidence, what comes back tomorrow, the act opened, the badges earned), the items to
// review and those met, and the way on. Built from the run, the save and the records the run beat.
#pragma once

#include "bank/bank.h"
#include "game/run_end.h"
#include "game/session.h"
#include "save_data/save_data.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QQuickItem;

namespace korvane::screens {

struct EndView {
    const Bank& bank;
    const RunState& run;
    const SaveData* save;       // none when no save was made
    RunRecords records;         // what the run beat
    std::vector<Badge> earned;  // the badges it earned
    int today = 0;
    bool wide = false;    // the window holds the summary beside the entries
    bool replay = false;  // «Rejouer» starts the same kind of run again
    bool act_run = false;
    int due_left = 0;        // after a review: the items still due
    QStringList reopenable;  // the items whose reveal its row opens again
    // Back from a reveal opened again: the row's control that opened it takes the focus, and the list is
    // scrolled as it was.
    QString focus;
    double y = 0.0;
};

struct EndActions {
    std::function<void()> again;           // «Rejouer», or «Accueil» when there is nothing to replay
    std::function<void()> home;            // the quieter way out, beside «Rejouer»
    std::function<void(QQuickItem*)> pop;  // the new record's plate arrives with a pop
    std::function<void()> progress;        // the progress screen; no button without it
    // A row's reveal, read again: the item, the control pressed and how far the list was scrolled.
    std::function<void(const QString& id, const QString& from, double y)> reopen;
};

// The control of the end screen `page` that has that object name, once built.
QQuickItem* end_control(QQuickItem* page, const QString& name);

QQuickItem* end_screen(const EndView& view, const EndActions& actions);

}  // namespace korvane::screens
