// The four kinds of run (quick, daily, act, review), the opening rule of the acts, and the entry to the
// defense workshop.
#include "main/main_window.h"

#include "bank/review.h"
#include "bank/run_builder.h"
#include "bank/run_order.h"
#include "kit/ui/layout.h"
#include "workshop/ui/workshop.h"

namespace korvane {

void Main::_start_run() {
    run.bias = bias_from_rate(save ? save->recent_rate() : -1.0);
    RunRequest request {RUN_LENGTH, 0, run.bias, 1, save ? &save->history : nullptr, save ? save->today() : 0};
    while (request.opened_act < 3 && _act_unlocked(request.opened_act + 1)) ++request.opened_act;
    std::vector<Round> rounds = build_arranged_run(bank, rng, request);
    if (!rounds.empty()) _begin(QStringLiteral("quick"), rounds);  // an empty bank starts nothing
}

void Main::_start_daily() {
    run.bias = 0;
    rng.seed_text(QStringLiteral("ostravel-jour-%1").arg(save ? save->today() : 0));
    // The same for every player: no history, every act.
    std::vector<Round> rounds = build_arranged_run(bank, rng, {RUN_LENGTH, 0, run.bias, 3, nullptr, 0});
    // Everything drawn from here on (the order of the answers in each round) differs from player to player.
    rng.randomize();
    if (!rounds.empty()) _begin(QStringLiteral("daily"), rounds);
}

void Main::_start_act(int act) {
    run.act = act;
    run.bias = bias_from_rate(save ? save->recent_rate() : -1.0);
    std::vector<Round> rounds = build_arranged_run(bank, rng, {RUN_LENGTH, act, run.bias, 3, nullptr, 0});
    if (!rounds.empty()) _begin(QStringLiteral("act"), rounds);
}

bool Main::_act_unlocked(int act) const {
    if (act <= 1) return true;
    return save && act_unlocked(*save, act, _act_threshold(act - 1));
}

double Main::_act_threshold(int act) const { return act_threshold(act_rounds(bank, act, RUN_LENGTH), RUN_LENGTH); }

void Main::_start_review() {
    if (!save) return;
    const QStringList due = save->due_ids();
    std::vector<Round> rounds = build_review(bank, rng, due, save->confusions, std::max(1, save->review_daily), &save->history);
    if (rounds.empty()) return;
    _begin(QStringLiteral("review"), rounds);
}

void Main::_show_workshop() { _open_workshop(); }

// The intro screen's entry (through `_show_workshop`). Start-up makes the component; should it not have,
// it is made here on first use, the same way.
void Main::_open_workshop() {
    if (!workshop) workshop = new workshop::Workshop(*this, bank, rng, this);
    workshop->open();
}

// ---- the workshop's host ---------------------------------------------------------------------------------

void Main::show_workshop_screen(QQuickItem* node, const QString& score_text, Action enter) {
    in_round = false;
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
