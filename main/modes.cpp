// The four kinds of run (quick, daily, act, review), as the session plans them, and the entry to the
// defense workshop.
#include "main/main_window.h"

#include "kit/ui/layout.h"
#include "workshop/ui/workshop.h"

namespace korvane {

void Main::_start_run() { _begin(session.plan(RunMode::Quick)); }

void Main::_start_daily() { _begin(session.plan(RunMode::Daily)); }

void Main::_start_act(int act) { _begin(session.plan(RunMode::Act, act)); }

bool Main::_act_unlocked(int act) const { return session.act_unlocked(act); }

double Main::_act_threshold(int act) const { return session.act_threshold(act); }

void Main::_start_review() { _begin(session.plan(RunMode::Review)); }

void Main::_show_workshop() { _open_workshop(); }

// The intro screen's entry (through `_show_workshop`). Start-up makes the component; should it not have,
// it is made here on first use, the same way.
void Main::_open_workshop() {
    if (!workshop) workshop = new workshop::Workshop(*this, bank, rng, this);
    workshop->open();
}

// ---- the workshop's host ---------------------------------------------------------------------------------

void Main::show_workshop_screen(QQuickItem* node, const QString& score_text, Action enter) {
    session.leave_round();
    _update_header();
    if (header_score) kit::set_text(header_score, score_text);
    if (header_streak) kit::set_text(header_streak, QString());
    if (progress) kit::set_progress(progress, 0);
    current_screen = Screen::Workshop;
    _set_screen(node, std::move(enter));
}

void Main::flash_workshop_answer(kit::Rgb color) { _flash(color); }

QStringList Main::award_workshop_badges(int points) {
    workshop_score = points;  // what the "defense" badge reads
    QStringList names;
    for (const Badge& b : _award_badges(true)) names << b.name;
    return names;
}

void Main::leave_workshop() { _show_intro(); }

}  // namespace korvane
