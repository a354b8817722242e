// Turning one answer into its consequences: right, partial or wrong; the decision signal, the review
// history, the confusion and the confidence counters; the save; the run's score, streak and mistakes;
// the header; the reveal; and only then the sound and the effects.
#include "main/main_window.h"

#include "kit/ui/kit.h"
#include "workshop/ui/workshop.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <cstdlib>

namespace korvane {

using namespace kit;

void Main::_save() {
    if (!save) return;
    save->muted = muted_;
    save->reduce_motion = reduce_motion_;
    _note_save_write();
}

int Main::_sort_ok() const {
    int ok = 0;
    for (std::size_t k = 0; k < sort_cards.size() && k < sort_choice.size(); ++k) {
        const int index = sort_cards[k];
        if (index < 0 || index >= static_cast<int>(bank.protections.size())) continue;
        const bool deter = bank.protections[static_cast<std::size_t>(index)].kind == u"deter";
        if ((sort_choice[k] == 1 && deter) || (sort_choice[k] == 0 && !deter)) ++ok;
    }
    return ok;
}

QString Main::_signal_of(int i) const {
    if (current_ids.isEmpty()) return QString();
    bool judged_legit = false;
    if (current_type == RoundType::Legit) judged_legit = i == 1;
    else if (current_type == RoundType::Technique) judged_legit = options.value(i).startsWith(QStringLiteral("Aucune"));
    else return QString();
    if (bank.is_benign(current_ids.first())) return judged_legit ? QStringLiteral("C") : QStringLiteral("F");
    return judged_legit ? QStringLiteral("M") : QStringLiteral("H");
}

void Main::_on_choice(int i) {
    // 1–2. Only one answer per round, none while paused; a sorting round needs every card sorted.
    if (answered || !in_round || paused) return;
    const RoundType type = current_type;
    if (type == RoundType::Sort) {
        for (int c : sort_choice)
            if (c < 0) {
                _flash(C_PINK);
                return;
            }
    }

    // 3–4. Right, partial or wrong.
    answered = true;
    bool right = i == correct_index;
    partial = false;
    const int last = static_cast<int>(options.size()) - 1;
    if (type == RoundType::Sort) {
        const int n = static_cast<int>(sort_cards.size());
        const int k = _sort_ok();
        right = k == n;
        partial = !right && k == n - 1;
    } else if (type == RoundType::Rate) {
        partial = !right && std::abs(i - correct_index) == 1;
    } else if (type == RoundType::Turn) {
        partial = !right && std::abs(i - correct_index) == 1 && i != last && correct_index != last;
    }

    const QString recorded = type == RoundType::Most ? current_ids.value(correct_index) : current_ids.value(0);

    // 5–8. The learning record.
    if (save) {
        const QString letter = _signal_of(i);
        if (!letter.isEmpty()) {
            run_signals += letter;
            save->push_signal(letter);
        }
        if (enters_review(type) && !recorded.isEmpty()) save->record(recorded, right);
        if (type == RoundType::Technique && !right && !current_ids.isEmpty())
            save->push_confusion(current_ids.first(), options.value(i));
        if (confidence == 2) {
            ++run_sure[1];
            ++save->sure_total;
            if (right) {
                ++run_sure[0];
                ++save->sure_ok;
            }
        }
    }

    // 9. The answer is on disk before anything is drawn.
    _save();

    // 10–11. The run and the header.
    if (right) {
        score += 1.0;
        ++streak;
        best_streak = std::max(best_streak, streak);
    } else {
        streak = 0;
        if (partial) score += 0.5;
        if (!is_exercise(type) && !recorded.isEmpty()) mistakes << recorded;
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
