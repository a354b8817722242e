// An answer card: a panel with its badge, the digit of the key that chooses it, and the option's text,
// slightly tilted, that lifts, straightens and brightens under the pointer or with the focus, and
// chooses its option when clicked (or accepted while focused).
#include "main/screens/round_screen.h"
#include "main/round_text.h"

#include "kit/text_scale.h"
#include "kit/ui/frame.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace korvane::screens {

using namespace kit;

namespace {

constexpr double CARD_TILT = 0.008;  // radians, + for even indices, − for odd ones
constexpr double CARD_LIFT = 1.03;
// The focused card stands out from its neighbours at a glance: a wider border in its own colour, a
// larger lift and a rise off the row, where hovering only brightens and leans.
constexpr double CARD_FOCUS_LIFT = 1.05;
constexpr double CARD_FOCUS_RISE = -8.0;  // pixels up

// An attached `Accessible` property of `target`. The attached type's name is looked up in the QML
// context of `scope`, a kit primitive (they all import QtQuick): `target` may be a C++ item.
QQmlProperty accessible(QObject* target, QQuickItem* scope, const char* name) {
    return QQmlProperty(target, QStringLiteral("Accessible.") + QLatin1String(name), qmlContext(scope));
}

// The input side of a card: the kit's button base, transparent over the whole panel, takes the
// pointer (with its pointing cursor), the focus and the accept keys as every button of the game does,
// and the card sets the panel's look from its hover and focus. Made from C++ rather than as a QML
// primitive, the base never draws a face, a caption or the kit's focus ring: the panel's own border
// is the card's ring. Screen readers see it as the card's button.
class CardInput : public ButtonBase {
    Q_OBJECT
public:
    CardInput(QQuickItem* card, double base_tilt, std::function<void()> choose)
        : ButtonBase(card), card_(card), base_tilt_(base_tilt) {
        setParentItem(card);
        setObjectName(QStringLiteral("card_input"));
        fill(this, card);
        connect(this, &ButtonBase::activated, this, std::move(choose));
        connect(this, &ButtonBase::hoveredChanged, this, [this] { update_look(hovered()); });
        connect(this, &QQuickItem::activeFocusChanged, this, [this](bool focused) { update_look(focused); });
    }

    // Shows the card to screen readers as a focusable button called `name`, said as written (the
    // option's own sentence), whose assistive press chooses the option as a click does.
    void expose(const QString& name) {
        set_accessible_name(name, true);
        accessible(this, card_, "role").write(static_cast<int>(QAccessible::Button));
        accessible(this, card_, "name").write(name);
        accessible(this, card_, "focusable").write(true);
    }

private:
    // `entering`: the pointer came in or the focus arrived, so the card lifts and plays its sound.
    void update_look(bool entering) {
        if (!card_) return;
        const bool focused = hasActiveFocus();
        const bool raised = focused || hovered();
        if (focused) {
            kit::set_bg(card_, qcolor(C_PANEL_HI));
            kit::set_border_color(card_, qcolor(C_CYAN));
            kit::set_border_width(card_, 6);
        } else if (hovered()) {
            kit::set_bg(card_, qcolor(C_PANEL_HI));
            kit::set_border_color(card_, qcolor(C_YELLOW));
            kit::set_border_width(card_, 4);
        } else {
            kit::set_bg(card_, qcolor(C_PANEL));
            kit::set_border_color(card_, qcolor(C_WHITE));
            kit::set_border_width(card_, 3);
        }
        card_->setZ(raised ? 1 : 0);
        if (entering) play(QStringLiteral("hover"));
        tween_to(card_, "scale", focused ? CARD_FOCUS_LIFT : raised ? CARD_LIFT : 1.0, T_HOVER);
        tween_to(card_, "y", focused ? CARD_FOCUS_RISE : 0.0, T_HOVER);
        tween_to(card_, "rotation", raised ? 0.0 : base_tilt_ * 180.0 / M_PI, T_HOVER);
    }

    QPointer<QQuickItem> card_;
    double base_tilt_;
};

}  // namespace

QQuickItem* answer_card(RoundType type, int index, const QString& text, int size, int min_h, std::function<void()> press) {
    // The grid sees a holder without width of its own, so every column gets the same share; the
    // panel fills the holder and the holder is as tall as the panel's content asks.
    QQuickItem* holder = rect(C_BLACK, 0, min_h, nullptr, 1.0);
    kit::set_color(holder, QColor(Qt::transparent));
    holder->setObjectName(QStringLiteral("card_%1").arg(index));
    kit::fill_width(holder);
    kit::fill_height(holder);

    QQuickItem* card = panel(style(C_PANEL, C_WHITE, 3, 0, 12, true), holder, 0);
    card->setParentItem(holder);  // over the holder, not in a layout
    card->setObjectName(QStringLiteral("card_panel"));
    fill(card, holder);
    QObject::connect(card, &QQuickItem::implicitHeightChanged, holder,
                     [holder, card, min_h] { holder->setImplicitHeight(std::max<double>(min_h, card->implicitHeight())); });
    // The grid never makes a card shorter than its text: what does not fit goes to the screen's scroll.
    QObject::connect(holder, &QQuickItem::implicitHeightChanged, holder,
                     [holder] { kit::minimum_height(holder, holder->implicitHeight()); });
    const double base = index % 2 == 0 ? CARD_TILT : -CARD_TILT;
    tilt(card, base);

    QQuickItem* line = row(card, 12);
    kit::fill_width(line);
    kit::fill_height(line);
    const bool large = min_h >= 60;
    QQuickItem* badge = title(option_label(index), large ? 40 : 26, C_YELLOW, C_MAGENTA, false, line);
    badge->setObjectName(QStringLiteral("card_key"));
    const int px = card_text_size(type, size, text_scale());
    QQuickItem* words = label_px(text, px, C_WHITE, line);
    words->setObjectName(QStringLiteral("card_text"));
    holder->setImplicitHeight(std::max<double>(min_h, card->implicitHeight()));
    kit::minimum_height(holder, holder->implicitHeight());

    // The button says the key and the words once: the two texts it covers stay silent.
    kit::decorative(badge);
    kit::decorative(words);
    auto* input = new CardInput(card, base, std::move(press));
    input->expose(QStringLiteral("Réponse %1 : %2").arg(option_label(index), unmarked(text)));
    return holder;
}

}  // namespace korvane::screens

#include "answer_card.moc"
