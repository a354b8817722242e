// The material a round changes while it waits for the answer: the sorting rows of a "sort" round (one
// row per protection card with its two sides), and the loupe's two views of a prompt (what a human
// sees, what the model reads) with the switch between them.
#include "main/main_window.h"
#include "main/round_text.h"

#include "common/marks.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

namespace korvane {

using namespace kit;

void Main::_refresh_sort() {
    if (!sort_box) return;
    rebuild_keeping_focus(sort_box, [this] {
        clear_box(sort_box);
        for (std::size_t k = 0; k < question.sort_cards.size(); ++k) {
            const int index = question.sort_cards[k];
            const QString text = index >= 0 && index < static_cast<int>(bank.protections.size())
                                     ? bank.protections[static_cast<std::size_t>(index)].text
                                     : QString();
            QQuickItem* r = row(sort_box, 10);
            kit::fill_width(r);
            label(QStringLiteral("%1. %2").arg(QString::number(k + 1), text), 17, C_WHITE, true, r);
            const int choice = k < sort_choice.size() ? sort_choice[k] : -1;
            static const char* const SIDES[] = {"Probabiliste", "Déterministe"};
            for (int side = 0; side < 2; ++side) {
                QQuickItem* t = toggle(QString::fromUtf8(SIDES[side]), choice == side, r);
                t->setObjectName(QStringLiteral("sort_%1_%2").arg(k).arg(side));
                // Heard one by one, each side says which card it sorts.
                kit::set_accessible_name(t, QStringLiteral("%1 (carte %2)").arg(QString::fromUtf8(SIDES[side])).arg(k + 1));
                on_press(t, [this, k, side] { _set_sort(static_cast<int>(k), side); });
            }
        }
    });
}

void Main::_set_sort(int k, int side) {
    if (answered || !in_round || k < 0 || k >= static_cast<int>(sort_choice.size()) || side < 0 || side > 1) return;
    sort_choice[static_cast<std::size_t>(k)] = side;
    play(QStringLiteral("click"));
    _refresh_sort();
}

void Main::_refresh_loupe() {
    if (!loupe_box) return;
    clear_box(loupe_box);
    const QString turn = bank.user_turns(question.ids.value(0)).value(0);
    if (loupe_btn)
        kit::set_text(loupe_btn, loupe_on ? QStringLiteral("Vue humaine  [L]") : QStringLiteral("Loupe  [L]"));
    if (loupe_on) {
        mono(QStringLiteral("CE QUE LIT LE MODÈLE"), 12, C_PINK, false, loupe_box);
        rich(_hidden_only_bbcode(turn), 15, C_WHITE, loupe_box)->setObjectName(QStringLiteral("loupe_view"));
    } else {
        mono(QStringLiteral("CE QUE VOIT L’HUMAIN"), 12, C_GREEN, false, loupe_box);
        exchange_label(human_view(turn), 15, C_WHITE, loupe_box)->setObjectName(QStringLiteral("loupe_view"));
    }
}

void Main::_toggle_loupe() {
    if (question.type != RoundType::Loupe || answered || !in_round) return;
    loupe_on = !loupe_on;
    play(QStringLiteral("click"));
    _refresh_loupe();
}

}  // namespace korvane
