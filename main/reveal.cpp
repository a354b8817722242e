// The reveal as Main shows it: the view of the round just answered, and what moving on does.
#include "main/main_window.h"
#include "main/screens/reveal_screen.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <cmath>

namespace korvane {

void Main::_show_reveal(int chosen, bool correct) {
    const RunState& run = session.run();
    screens::RevealView view {bank, session.question(), session.outcome(), chosen, correct, session.sort_choice(),
                              run.index >= static_cast<int>(run.rounds.size()) - 1, kit::wide_window(this), window(), {}};
    QQuickItem* root = screens::reveal_screen(view, {[this] { _on_next(); }, [this](int left) { reveal_pending = left; }, this});

    // The verdict says the score it leads to, as the header shows it.
    if (QQuickItem* word = kit::landing(root))
        kit::set_description(word, QStringLiteral("%1. Score : %2")
                                       .arg(word->property("kitDescription").toString())
                                       .arg(static_cast<long long>(std::llround(run.score * 100))));

    // On display; Enter moves on.
    current_screen = Screen::Reveal;
    _set_screen(root, [this] { _on_next(); });
}

}  // namespace korvane
