// Turning one answer into its consequences: right, partial or wrong; the decision signal, the review
// history, the confusion and the confidence counters; the save; the run's score, streak and mistakes;
// the header; the reveal; and only then the sound and the effects.
#include "main/main_window.h"

#include "game/judge.h"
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
    // 1–2. Only one answer per round, none while paused; a sorting round needs every card sorted.
    if (answered || !in_round || paused) return;
    const Answer answer {i, sort_choice};
    if (question.type() == RoundType::Sort && !can_validate(question, answer)) {
        _flash(C_PINK);
        return;
    }

    // 3–4. Right, partial or wrong.
    answered = true;
    outcome = judge(question, answer);
    const bool right = outcome.right();

    // 5–8. The learning record.
    if (save) {
        if (!outcome.signal.isEmpty()) {
            run.signals += outcome.signal;
            save->push_signal(outcome.signal);
        }
        // A sibling answered reviews the due item it stands for: the answer moves that item's interval
        // (and a confusion is that item's), while the sibling, shown to test the technique rather than a
        // text, enters no review of its own.
        const std::optional<QString>& stands_for = question.round.stands_for;
        const QString reviewed = stands_for.value_or(outcome.recorded);
        if (outcome.reviewed) save->record(reviewed, right);
        if (!outcome.confusion.isEmpty()) save->push_confusion(stands_for.value_or(question.first()), outcome.confusion);
        // The day's entry, for progress over time: the family only for an answer that fed the review, as
        // the mastery of the library counts it.
        const QString family = outcome.reviewed && bank.items.contains(reviewed) ? bank.family_key(reviewed) : QString();
        save->note_in_journal(outcome.signal, confidence, right, family);
        if (confidence == 2) {
            ++run.sure[1];
            ++save->sure_total;
            if (right) {
                ++run.sure[0];
                ++save->sure_ok;
            }
        }
    }

    // 9. The answer is on disk before anything is drawn.
    _save();

    // 10–11. The run and the header.
    run.score += outcome.points;
    if (right) {
        ++run.streak;
        run.best_streak = std::max(run.best_streak, run.streak);
    } else {
        run.streak = 0;
        if (outcome.listed) run.mistakes << outcome.recorded;
    }
    _update_header();

    // 12. The reveal.
    _show_reveal(i, right);

    // 13. Sound and effects.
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
