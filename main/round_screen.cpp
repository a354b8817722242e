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
        screens::fill_confidence(conf_row, session.confidence(), [this](int k) { _set_confidence(k); });
    });
}

void Main::_set_confidence(int k) {
    if (!session.set_confidence(k)) return;
    play(QStringLiteral("hover"));
    if (!conf_row) return;
    // Chosen by its key with no control focused, the chosen option takes the focus, so that a screen
    // reader says which one is now checked rather than nothing.
    rebuild_keeping_focus(
        conf_row,
        [this] {
            clear_box(conf_row);
            screens::fill_confidence(conf_row, session.confidence(), [this](int c) { _set_confidence(c); });
        },
        QStringLiteral("confidence_%1").arg(k));
}

void Main::_refresh_sort(const QString& then_focus) {
    if (!sort_box) return;
    rebuild_keeping_focus(
        sort_box,
        [this] {
            clear_box(sort_box);
            screens::fill_sort(sort_box, bank, session.question(), session.sort_choice(),
                               [this](int k, int side) { _set_sort(k, side); });
        },
        then_focus);
}

void Main::_refresh_loupe() {
    if (!loupe_box) return;
    clear_box(loupe_box);
    screens::fill_loupe(loupe_box, loupe_btn, bank, session.question(), loupe_on);
}

void Main::_choose(int index) {
    if (!session.in_round() || session.answered() || paused) return;
    if (index < 0 || index >= session.question().options.size()) return;
    _on_choice(index);
}

// ---- the screen ------------------------------------------------------------------------------------------

void Main::_show_round() {
    if (!session.has_round()) return;

    // The round's state, the items met and the question, drawn now; a round that cannot be asked at all
    // gives way to the next.
    loupe_on = false;
    if (!session.start_round()) {
        _on_next();
        return;
    }
    const Question& question = session.question();
    const QString introduction = _meet_round_type(question.type());
    // The first loupe round opens on what the model reads: the loupe is shown before it is explained.
    if (!introduction.isEmpty() && question.type() == RoundType::Loupe) loupe_on = true;

    _update_header();

    screens::RoundActions actions;
    actions.choose = [this](int k) { _on_choice(k); };
    actions.validate = [this] { _on_choice(-1); };
    actions.confidence = [this](int k) { _set_confidence(k); };
    actions.sort = [this](int k, int side) { _set_sort(k, side); };
    actions.toggle_loupe = [this] { _toggle_loupe(); };
    const screens::RoundScreen built = screens::round_screen(
        {bank, question, session.confidence(), session.sort_choice(), loupe_on, window(), introduction}, actions);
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
