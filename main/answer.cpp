// Turning one answer into what the player sees and hears: the session judges it and adds it to the run
// and the save (game/session.h); then the save is written, the header and the reveal follow, and only
// then the sound and the effects.
#include "main/main_window.h"

#include "kit/ui/kit.h"
#include "workshop/ui/workshop.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace korvane {

using namespace kit;

void Main::_save() {
    if (!save) return;
    save->muted = muted_;
    save->reduce_motion = reduce_motion_;
    _note_save_write();
}

void Main::_on_choice(int i) {
    // Only one answer per round, none while paused; a sorting round needs every card sorted.
    if (paused) return;
    const Session::Answered answered = session.answer(i);
    if (answered == Session::Answered::Ignored) return;
    if (answered == Session::Answered::Refused) {
        _flash(C_PINK);
        return;
    }
    const bool right = session.outcome().right();

    // The answer is on disk before anything is drawn; then the header and the reveal.
    _save();
    _update_header();
    _show_reveal(i, right);

    // Sound and effects.
    if (right) {
        play(QStringLiteral("good"));
        _flash(C_GREEN);
        _pop(header_score);
        const double w = window() ? window()->width() : width();
        _burst(QPointF(w / 2.0, 160.0), C_GREEN);
    } else {
        play(QStringLiteral("bad"));
        _flash(C_PINK);
        _shake(shell);
    }
}

void Main::keyPressEvent(QKeyEvent* event) { _on_key(event); }

}  // namespace korvane
