// The tutorial as Main shows it: before the first run ever started and on demand, with the run that
// waits for its end.
#include "main/main_window.h"
#include "main/menu_widgets.h"
#include "main/screens/tutorial_screen.h"

#include <algorithm>

namespace korvane {

void Main::_show_tutorial(int page) { _show_tutorial(page, {}); }

void Main::_show_tutorial(int page, Action then) {
    if (page == 0 && !then) tuto_short = false;  // asked for on its own: every page
    const int pages = _tutorial_pages();
    page = std::clamp(page, 0, pages - 1);
    session.leave_round();
    _update_header();
    tuto_page = page;
    if (then || page == 0) tuto_then = std::move(then);

    screens::TutorialView view;
    view.index = page;
    view.models = bank.target_labels();
    view.model_notes = bank.target_notes();
    view.run_follows = static_cast<bool>(tuto_then);
    view.pages = pages;
    QQuickItem* outer = screens::tutorial_screen(view, {[this] { _tutorial_next(); }, [this] { _tutorial_end(); }});

    current_screen = Screen::Tutorial;
    _set_screen(outer, [this] { _tutorial_next(); });
}

void Main::_tutorial_next() {
    if (tuto_page < _tutorial_pages() - 1) _show_tutorial(tuto_page + 1, {});
    else _tutorial_end();
}

int Main::_tutorial_pages() const { return tuto_short ? 1 : static_cast<int>(screens::TUTORIAL_PAGES.size()); }

void Main::_tutorial_end() {
    tuto_short = false;
    if (save) {
        save->tutorial_done = true;
        menu::write_save(*this);
    }
    Action then = std::move(tuto_then);
    tuto_then = nullptr;
    if (then) then();
    else _show_intro();
}

}  // namespace korvane
