/*
 * Builds the small controls that the menu screens share on top of the kit's own. The builders
 * attach what they make to the given parent and hand back the item, so a screen can adjust it
 * further. Other helpers change an existing control's look or give it a tooltip, and do nothing
 * when handed a null item.
 */
#include "main/menu_widgets.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"
#include "main/main_window.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace korvane::menu {

using namespace kit;

QQuickItem* small_line(const QString& text, Rgb color, QQuickItem* parent, bool centred) {
    QQuickItem* l = mono(text, 13, color, true, parent);
    if (l && centred) {
        // Both are needed: the first centres the item in its layout, the second the text within
        // the item.
        kit::align(l, Qt::AlignHCenter);
        kit::set_horizontal_alignment(l, Qt::AlignHCenter);
    }
    return l;
}

QQuickItem* body(const QString& text, Rgb color, QQuickItem* parent) { return label(text, 17, color, true, parent); }

QQuickItem* compact_button(const QString& text, Rgb color, int px, QQuickItem* parent) {
    QQuickItem* b = button(text, color, parent);
    if (!b) return nullptr;
    apply_face(b, fit(font_title(), px), px);
    kit::box_min_width(b, 0);
    return b;
}

QQuickItem* secondary_button(const QString& text, QQuickItem* parent) {
    QQuickItem* b = button(text, C_PANEL_HI, parent);
    if (!b) return nullptr;
    kit::set_text_color(b, qcolor(C_WHITE));
    kit::set_border_color(b, qcolor(C_DIM));
    return b;
}

// Returns the row, not the button; the button can be found under it by its object name.
QQuickItem* back_row(QQuickItem* parent, Rgb color, std::function<void()> back) {
    QQuickItem* line = row(parent, 0);
    kit::align(line, Qt::AlignHCenter);
    QQuickItem* b = button(QStringLiteral("Retour"), color, line);
    b->setObjectName(QStringLiteral("back"));
    on_press(b, std::move(back));
    return line;
}

void show_locked(QQuickItem* button) {
    if (!button) return;
    // A disabled face is drawn faint: the caption, drawn at full strength, carries the word.
    kit::set_bg(button, qcolor(C_PANEL));
    kit::set_border_color(button, qcolor(C_DIM));
    kit::set_text_color(button, qcolor(C_DIM));
    kit::set_shadow(button, false);
    // Disabling also keeps key navigation from landing here, since Main passes over disabled
    // controls.
    button->setEnabled(false);
}

namespace {

QQmlComponent* tip_component() {
    static QPointer<QQmlEngine> made_for;
    static QQmlComponent* c = nullptr;
    // The component is a child of its engine and dies with it. The QPointer then reads null, so a
    // new engine gets a new component even at the same address.
    if (!c || made_for != engine()) {
        made_for = engine();
        c = new QQmlComponent(engine(), QUrl(QStringLiteral("qrc:/Korvane/Kit/Tooltip.qml")), QQmlComponent::PreferSynchronous,
                              engine());
        if (!c->isReady()) qWarning().noquote() << "tooltip:" << c->errorString();
    }
    return c;
}

}  // namespace

void set_tooltip(QQuickItem* item, const QString& text) {
    if (!item) return;
    // Must precede tip_component, whose cache check compares engines and cannot tell two nulls
    // apart.
    if (!engine()) return;
    QObject* o = tip_component()->createWithInitialProperties({{QStringLiteral("tip"), text}});
    auto* tip = qobject_cast<QQuickItem*>(o);
    if (!tip) {
        delete o;
        return;
    }
    QQmlEngine::setObjectOwnership(tip, QQmlEngine::CppOwnership);
    // This only places the tip in the scene; setParent below makes the item delete it.
    tip->setParentItem(item);
    tip->setParent(item);
}

void write_save(Main& main) { main._save(); }

}  // namespace korvane::menu
