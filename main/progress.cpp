// The progress screen as Main shows it: the figures of the save over the period chosen, the daily
// streak, and the way to each family's page and back.
#include "main/main_window.h"
#include "main/screens/progress_screen.h"

#include "game/daily_streak.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

namespace korvane {

void Main::_show_progress() {
    session.leave_round();
    _update_header();
    const int today = save ? save->today() : 0;
    const SaveData empty;
    const SaveData& record = save ? *save : empty;

    screens::ProgressView view {bank, progress_figures(bank, record, progress_span, today), daily_streak(record.journal, today),
                                kit::wide_window(this)};
    screens::ProgressActions actions;
    actions.span = [this](ProgressSpan span) {
        kit::play(QStringLiteral("click"));
        progress_span = span;
        _show_progress();
    };
    actions.family = [this](const QString& key) { _show_family(key); };
    actions.back = [this] { _show_intro(); };
    QQuickItem* page = screens::progress_screen(view, actions);
    if (view.wide) kit::mark_uses_width(page);

    current_screen = Screen::Progress;
    _set_screen(page, [this] { _show_intro(); });
}

}  // namespace korvane
