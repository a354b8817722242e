// The end of a run: the records of its mode, the badges, the last day played, and the screen that sums
// the run up.
#include "main/main_window.h"
#include "main/menu_widgets.h"
#include "main/screens/end_screen.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickWindow>

namespace korvane {

using namespace kit;

void Main::_show_end() {
    in_round = false;
    const int rounds = static_cast<int>(run.rounds.size());
    const int today = save ? save->today() : 0;

    std::vector<Badge> earned;
    RunRecords records;
    if (save) {
        if (run.mode == u"first") save->guided_done = true;
        records = record_run_end(*save, run.mode, run.act, run.score, today,
                                 run.mode == u"act" ? _act_threshold(run.act) : ACT_UNLOCK);
        earned = _award_badges(false);
        menu::write_save(*this);
    }

    run.index = rounds;
    answered = true;
    _update_header();

    // «Rejouer» starts the same kind of run again. The run of the day counts once, and a review with
    // nothing left to revise would start nothing: those go home instead, and say so.
    const bool act_run = run.mode == u"act";
    int due_left = 0;
    if (save && run.mode == u"review")
        for (const QString& id : save->due_ids())
            if (bank.items.contains(id)) ++due_left;
    const bool replay = run.mode == u"quick" || act_run || (run.mode == u"review" && due_left > 0);
    auto home = [this, act_run] {
        if (act_run) _show_campaign();
        else _show_intro();
    };
    Action again_action = home;
    if (run.mode == u"quick") again_action = [this] { _start_run(); };
    else if (act_run) again_action = [this, act = run.act] { _start_act(act); };
    else if (replay) again_action = [this] { _start_review(); };

    screens::EndView view {bank, run, save.get(), records, std::move(earned), today, kit::wide_window(this), replay, act_run};
    view.due_left = due_left;
    QQuickItem* page = screens::end_screen(view, {again_action, home, [this](QQuickItem* item) { _pop(item); },
                                                  [this] { _show_progress(); }});

    current_screen = Screen::End;
    _set_screen(page, again_action);

    play(QStringLiteral("fanfare"));
    const double w = window() ? window()->width() : width();
    _burst(QPointF(w / 2.0, 220.0), C_YELLOW);
}

}  // namespace korvane
