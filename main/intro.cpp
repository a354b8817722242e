// The intro as Main shows it: the run state cleared, the figures of the bank and the save, and what
// each entry starts.
#include "main/main_window.h"
#include "main/screens/intro_screen.h"

#include "game/progress_lines.h"
#include "game/first_session.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <utility>

namespace korvane {

void Main::_show_intro() {
    session.leave();
    _update_header();
    if (progress) kit::set_progress(progress, 0);

    screens::IntroView view;
    if (save)
        for (const QString& id : save->due_ids())
            if (bank.items.contains(id)) ++view.due;
    if (save) view.review_daily = save->review_daily;
    view.items = bank.items.size();
    view.trials = bank.total_trials();
    view.models = bank.target_labels();
    view.bank_name = own_bank_name;
    // A save that could not be read whole is said once, on the first intro after loading.
    view.notice = save ? save->take_notice() : QString();
    view.bank_notice = std::exchange(bank_notice, QString());
    view.best_score = save ? save->best_score : 0.0;
    view.daily_score = save ? save->today_daily_score() : -1.0;
    view.run_length = RUN_LENGTH;
    if (save) {
        const int today = save->today();
        view.streak = streak_line(daily_streak(save->journal, today));
        const NextStep step = next_step(view.due, view.daily_score);
        view.next_step = next_step_text(step, view.due);
        view.next_done = step == NextStep::Done;
    }
    if (save && first_session_due(*save)) view.first_session = static_cast<int>(FIRST_SESSION_TYPES.size());

    // The small buttons click as they open; the large entries have their own sounds.
    auto clicking = [](Action then) {
        return [then = std::move(then)] {
            kit::play(QStringLiteral("click"));
            then();
        };
    };
    screens::IntroActions actions;
    actions.quick = [this] { _start_run(); };
    actions.first = [this] { _start_first(); };
    actions.campaign = [this] { _show_campaign(); };
    actions.review = [this] { _start_review(); };
    actions.workshop = [this] { _show_workshop(); };
    actions.codex = [this] { _show_codex(); };
    actions.daily = clicking([this] { _start_daily(); });
    actions.settings = clicking([this] { _show_settings(); });
    actions.tutorial = clicking([this] { _show_tutorial(0, {}); });
    actions.quit = clicking([this] { _quit_game(); });
    actions.progress = [this] { _show_progress(); };
    actions.open_bank = clicking([this] { _ask_bank_file(); });
    QQuickItem* page = screens::intro_screen(view, actions);

    current_screen = Screen::Intro;
    // A newcomer begins with the guided run, a day with items due with the review; the intro's first
    // entry says so too.
    if (view.first_session > 0) _set_screen(page, [this] { _start_first(); });
    else if (view.due > 0) _set_screen(page, [this] { _start_review(); });
    else _set_screen(page, [this] { _start_run(); });
}

}  // namespace korvane
