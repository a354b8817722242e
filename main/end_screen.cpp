// The end of a run: the records of its mode, the badges, the last day played, and the screen that sums
// the run up.
#include "main/main_window.h"
#include "main/menu_widgets.h"
#include "main/screens/end_screen.h"
#include "main/screens/reveal_screen.h"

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

    screens::EndView view {bank,
                           session.run(),
                           save.get(),
                           records,
                           std::move(earned),
                           today,
                           kit::wide_window(this),
                           replay.again,
                           act_run,
                           replay.due_left,
                           {},
                           {},
                           0.0};
    for (const ShownReveal& r : run_reveals)
        for (const QString& id : r.question.ids)
            if (!view.reopenable.contains(id)) view.reopenable << id;
    // The rows open their reveals again, and come back to a screen built anew from what the run ended
    // with: the records are not made twice, and the new record's plate does not pop again.
    screens::EndActions actions {again_action,
                                 home,
                                 {},
                                 [this] { _show_progress(); },
                                 [this](const QString& id, const QString& from, double y) { _show_past_reveal(id, from, y); }};
    end_again = [this, view, actions, again_action](const QString& focus, double y) {
        screens::EndView again = view;
        again.focus = focus;
        again.y = y;
        again.wide = kit::wide_window(this);
        QQuickItem* page = screens::end_screen(again, actions);
        current_screen = Screen::End;
        _set_screen(page, again_action);
        if (QQuickItem* control = screens::end_control(page, focus)) control->forceActiveFocus(Qt::TabFocusReason);
    };
    actions.pop = [this](QQuickItem* item) { _pop(item); };
    QQuickItem* page = screens::end_screen(view, actions);

    current_screen = Screen::End;
    _set_screen(page, again_action);

    play(QStringLiteral("fanfare"));
    const double w = window() ? window()->width() : width();
    _burst(QPointF(w / 2.0, 220.0), C_YELLOW);
}

void Main::_show_past_reveal(const QString& id, const QString& from, double y) {
    const ShownReveal* shown = nullptr;
    for (const ShownReveal& r : run_reveals)
        if (r.question.ids.contains(id)) {
            shown = &r;
            break;
        }
    if (!shown || !end_again) return;
    // The reveal as it was, its button leading back to the score; nothing of the run changes.
    screens::RevealView view {bank,           shown->question,
                              shown->outcome, shown->chosen,
                              shown->correct, shown->sorted,
                              true,           kit::wide_window(this),
                              window(),       {}};
    const Action back = [this, from, y] {
        const auto again = end_again;  // it replaces this screen, and this action with it
        again(from, y);
    };
    QQuickItem* root = screens::reveal_screen(view, {back, [this](int left) { reveal_pending = left; }, this});
    current_screen = Screen::Reveal;
    _set_screen(root, back);
    back_screen = root;
    back_to = back;
}

}  // namespace korvane
