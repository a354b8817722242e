// What the player changes in a round before answering: the side of a sorting round's card, the loupe's
// view of a prompt.
#include "main/main_window.h"
#include "main/round_text.h"

#include "common/marks.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

namespace korvane {

using namespace kit;

void Main::_set_sort(int k, int side) {
    if (!session.set_sort(k, side)) return;
    play(QStringLiteral("click"));
    _refresh_sort();
}

void Main::_cycle_sort(int k) {
    if (paused || !session.cycle_sort(k)) return;
    const int side = session.sort_choice()[static_cast<std::size_t>(k)];
    play(QStringLiteral("click"));
    // The side the key chose takes the focus, so that a screen reader says it.
    _refresh_sort(QStringLiteral("sort_%1_%2").arg(k).arg(side));
}

void Main::_toggle_loupe() {
    if (session.question().type() != RoundType::Loupe || session.answered() || !session.in_round()) return;
    loupe_on = !loupe_on;
    play(QStringLiteral("click"));
    _refresh_loupe();
}

}  // namespace korvane
