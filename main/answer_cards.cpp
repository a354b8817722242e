// An answer card: a panel with its letter badge and the option's text, slightly tilted, that lifts,
// straightens and brightens under the pointer or with the focus, and chooses its option when pressed
// (or accepted while focused).
#include "main/main_window.h"
#include "main/round_text.h"

#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QAccessible>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace korvane {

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

// The input side of a card: a transparent item over the whole panel that takes the pointer, the
// focus and the accept keys, and sets the panel's look. Screen readers see it as the card's button.
class CardInput : public QQuickItem {
    Q_OBJECT
public:
    CardInput(QQuickItem* card, double base_tilt, std::function<void()> choose)
        : QQuickItem(card), card_(card), base_tilt_(base_tilt), choose_(std::move(choose)) {
        setParentItem(card);
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
        setActiveFocusOnTab(true);
        setCursor(QCursor(Qt::PointingHandCursor));
        setObjectName(QStringLiteral("card_input"));
        fill(this, card);
    }

    // Shows the card to screen readers as a focusable button called `name`, whose assistive press
    // chooses the option as a click does.
    void expose(const QString& name) {
        accessible(this, card_, "role").write(static_cast<int>(QAccessible::Button));
        accessible(this, card_, "name").write(name);
        accessible(this, card_, "focusable").write(true);
        const QQmlProperty press = accessible(this, card_, "onPressAction");
        if (press.isSignalProperty())
            QObject::connect(press.object(), press.method(), this,
                             metaObject()->method(metaObject()->indexOfSlot("choose()")));
    }

public Q_SLOTS:
    void choose() {
        if (choose_) choose_();
    }

protected:
    void hoverEnterEvent(QHoverEvent*) override {
        hovered_ = true;
        update_look(true);
    }
    void hoverLeaveEvent(QHoverEvent*) override {
        hovered_ = false;
        update_look(false);
    }
    void focusInEvent(QFocusEvent* e) override {
        QQuickItem::focusInEvent(e);
        update_look(true);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QQuickItem::focusOutEvent(e);
        update_look(false);
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        choose();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int k = e->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            e->accept();
            if (!e->isAutoRepeat()) choose();
            return;
        }
        e->ignore();
    }

private:
    // `entering`: the pointer came in or the focus arrived, so the card lifts and plays its sound.
    void update_look(bool entering) {
        if (!card_) return;
        const bool focused = hasActiveFocus();
        const bool raised = focused || hovered_;
        if (focused) {
            kit::set_bg(card_, qcolor(C_PANEL_HI));
            kit::set_border_color(card_, qcolor(C_CYAN));
            kit::set_border_width(card_, 6);
        } else if (hovered_) {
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
    std::function<void()> choose_;
    bool hovered_ = false;
};

}  // namespace

QQuickItem* Main::_make_card(int index, const QString& text, int size, int min_h) {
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
    QObject::connect(card, &QQuickItem::implicitHeightChanged, holder, [holder, card, min_h] {
        holder->setImplicitHeight(std::max<double>(min_h, card->implicitHeight()));
    });
    // The grid never makes a card shorter than its text: what does not fit goes to the screen's scroll.
    QObject::connect(holder, &QQuickItem::implicitHeightChanged, holder,
                     [holder] { kit::minimum_height(holder, holder->implicitHeight()); });
    const double base = index % 2 == 0 ? CARD_TILT : -CARD_TILT;
    tilt(card, base);

    QQuickItem* line = row(card, 12);
    kit::fill_width(line);
    kit::fill_height(line);
    const bool large = min_h >= 60;
    QQuickItem* badge = title(option_letter(index), large ? 40 : 26, C_YELLOW, C_MAGENTA, false, line);
    badge->setObjectName(QStringLiteral("card_letter"));
    const int px = card_text_size(question.type, size, text_scale());
    QQuickItem* words = label_px(text, px, C_WHITE, line);
    words->setObjectName(QStringLiteral("card_text"));
    holder->setImplicitHeight(std::max<double>(min_h, card->implicitHeight()));
    kit::minimum_height(holder, holder->implicitHeight());

    // The button says the letter and the words once: the two texts it covers stay silent.
    accessible(badge, badge, "ignored").write(true);
    accessible(words, words, "ignored").write(true);
    auto* input = new CardInput(card, base, [this, index] { _on_choice(index); });
    input->expose(QStringLiteral("Réponse %1 : %2").arg(option_letter(index), unmarked(text)));
    return holder;
}

}  // namespace korvane

#include "answer_cards.moc"
