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
    const int today = save ? save->today() : 0;

    const RunRecords records = session.finish();
    std::vector<Badge> earned;
    if (save) {
        earned = _award_badges(false);
        menu::write_save(*this);
    }
    _update_header();

    // «Rejouer» starts the same kind of run again, or goes home where the session says so.
    const Replay replay = session.replay();
    const bool act_run = replay.to_campaign;
    auto home = [this, act_run] {
        if (act_run) _show_campaign();
        else _show_intro();
    };
    Action again_action = home;
    if (replay.again) again_action = [this, mode = replay.mode, act = replay.act] { _begin(session.plan(mode, act)); };

    screens::EndView view {bank, session.run(), save.get(), records, std::move(earned), today, kit::wide_window(this), replay.again,
                           act_run};
    view.due_left = replay.due_left;
    QQuickItem* page = screens::end_screen(view, {again_action, home, [this](QQuickItem* item) { _pop(item); },
                                                  [this] { _show_progress(); }});

    current_screen = Screen::End;
    _set_screen(page, again_action);

    play(QStringLiteral("fanfare"));
    const double w = window() ? window()->width() : width();
    _burst(QPointF(w / 2.0, 220.0), C_YELLOW);
}

}  // namespace korvane
