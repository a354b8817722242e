// The library as Main shows it: the player's mastery of each family, and the way back.
#include "main/main_window.h"
#include "main/screens/library_screen.h"

namespace korvane {

void Main::_show_codex() {
    session.leave_round();
    _update_header();
    codex_pending = 0;

    screens::LibraryView view {bank, save.get(), save ? bank.family_mastery(save->history) : OrderedMap<Mastery>(), window()};
    screens::LibraryActions actions;
    actions.back = [this] { _show_intro(); };
    actions.pending = [this](int left) { codex_pending = left; };
    actions.gone = [this] {
        if (current_screen != Screen::Codex) codex_pending = 0;
    };
    actions.owner = this;
    QQuickItem* page = screens::library_screen(view, actions);

    current_screen = Screen::Codex;
    _set_screen(page, [this] { _show_intro(); });
}

}  // namespace korvane
