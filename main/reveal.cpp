// The reveal as Main shows it: the view of the round just answered, and what moving on does.
#include "main/main_window.h"
#include "main/screens/reveal_screen.h"

#include "kit/ui/layout.h"

namespace korvane {

void Main::_show_reveal(int chosen, bool correct) {
    screens::RevealView view {bank, question, outcome, chosen, correct, sort_choice,
                              run.index >= static_cast<int>(run.rounds.size()) - 1, kit::wide_window(this), window(), {}};
    QQuickItem* root = screens::reveal_screen(view, {[this] { _on_next(); }, [this](int left) { reveal_pending = left; }, this});

    // On display; Enter moves on.
    current_screen = Screen::Reveal;
    _set_screen(root, [this] { _on_next(); });
}

}  // namespace korvane
