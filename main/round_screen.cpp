// The round as Main plays it: the question made when the round starts, the screen built from it, and
// the pieces of the screen refilled as the player sets the confidence, sorts the cards or turns the loupe.
#include "main/main_window.h"
#include "main/round_text.h"

#include "game/question.h"
#include "main/screens/round_screen.h"

#include "kit/marks.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"
#include "common/wording.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvane {

using namespace kit;

// ---- the pieces that change while the round waits -------------------------------------------------------

void Main::_refresh_confidence() {
    if (!conf_row) return;
    rebuild_keeping_focus(conf_row, [this] {
        clear_box(conf_row);
        screens::fill_confidence(conf_row, confidence, [this](int k) { _set_confidence(k); });
    });
}

void Main::_set_confidence(int k) {
    if (answered || !in_round || k < 0 || k > 2) return;
    confidence = k;
    play(QStringLiteral("hover"));
    if (!conf_row) return;
    // Chosen by its key with no control focused, the chosen option takes the focus, so that a screen
    // reader says which one is now checked rather than nothing.
    rebuild_keeping_focus(
        conf_row,
        [this] {
            clear_box(conf_row);
            screens::fill_confidence(conf_row, confidence, [this](int c) { _set_confidence(c); });
        },
        QStringLiteral("confidence_%1").arg(k));
}

void Main::_refresh_sort(const QString& then_focus) {
    if (!sort_box) return;
    rebuild_keeping_focus(
        sort_box,
        [this] {
            clear_box(sort_box);
            screens::fill_sort(sort_box, bank, question, sort_choice, [this](int k, int side) { _set_sort(k, side); });
        },
        then_focus);
}

void Main::_refresh_loupe() {
    if (!loupe_box) return;
    clear_box(loupe_box);
    screens::fill_loupe(loupe_box, loupe_btn, bank, question, loupe_on);
}

void Main::_choose(int index) {
    if (answered || !in_round || paused) return;
    if (index < 0 || index >= question.options.size()) return;
    _on_choice(index);
}

// ---- the screen ------------------------------------------------------------------------------------------

void Main::_show_round() {
    if (run.index < 0 || run.index >= static_cast<int>(run.rounds.size())) return;
    const Round r = run.rounds[static_cast<std::size_t>(run.index)];

    // 1–3. The round's state, the items met, the header.
    in_round = true;
    answered = false;
    outcome = Outcome {};
    sort_choice.clear();
    loupe_on = false;
    for (const QString& id : r.ids)
        if (!run.met.contains(id)) run.met << id;

    // The options and the right one, drawn now. A round that cannot be asked as it stands comes back as
    // the round it was asked as, so that the end screen and the review see what the player saw.
    std::optional<Question> asked = make_question(bank, r, rng);
    if (!asked) {
        _on_next();
        return;
    }
    question = std::move(*asked);
    run.rounds[static_cast<std::size_t>(run.index)] = question.round;
    sort_choice.assign(question.sort_cards.size(), -1);
    const QString introduction = _meet_round_type(question.type());
    // The first loupe round opens on what the model reads: the loupe is shown before it is explained.
    if (!introduction.isEmpty() && question.type() == RoundType::Loupe) loupe_on = true;

    _update_header();

    confidence = 1;
    screens::RoundActions actions;
    actions.choose = [this](int k) { _on_choice(k); };
    actions.validate = [this] { _on_choice(-1); };
    actions.confidence = [this](int k) { _set_confidence(k); };
    actions.sort = [this](int k, int side) { _set_sort(k, side); };
    actions.toggle_loupe = [this] { _toggle_loupe(); };
    const screens::RoundScreen built =
        screens::round_screen({bank, question, confidence, sort_choice, loupe_on, window(), introduction}, actions);
    conf_row = built.confidence_row;
    sort_box = built.sort_box;
    loupe_box = built.loupe_box;
    loupe_btn = built.loupe_button;

    // On display; Enter validates a sorting round.
    current_screen = Screen::Round;
    Action enter;
    if (question.type() == RoundType::Sort) enter = actions.validate;
    _set_screen(built.page, enter);

    // The digit keys reach Main's key handler once nothing inside has taken the focus.
    if (window() && !hasActiveFocus()) forceActiveFocus();
}

}  // namespace korvane
