// What does not hold on a screen: a box or text shorter than what it holds, a line of text narrower
// than its words or cut short, and anything outside the window or beyond the reach of its scroll area.
#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace korvane::layout_checks {

inline bool is_scroll_area(const QQuickItem* item) {
    return item->property("contentY").isValid() && item->property("contentHeight").isValid() &&
           item->property("contentItem").value<QQuickItem*>() != nullptr;
}

inline QQuickItem* scroll_area_of(const QQuickItem* item) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (is_scroll_area(p)) return p;
    return nullptr;
}

// The item's own rectangle in the window, its tilt left out.
inline QRectF laid_out(const QQuickItem* item) {
    const QQuickItem* p = item->parentItem();
    const QRectF own(item->x(), item->y(), item->width(), item->height());
    return p ? p->mapRectToScene(own) : own;
}

inline QString what(const QQuickItem* item) {
    const QString name = item->objectName();
    QString text = item->property("text").toString().left(40);
    return QStringLiteral("%1 «%2»").arg(name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name, text);
}

inline void visible_items(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item || !item->isVisible() || item->opacity() <= 0.0) return;
    out << item;
    for (QQuickItem* child : item->childItems()) visible_items(child, out);
}

// What does not hold on the screen under `root` in a window of `win`.
inline QStringList problems_of(QQuickItem* root, const QRectF& win) {
    QStringList out;
    QList<QQuickItem*> items;
    visible_items(root, items);
    const QRectF inside = win.adjusted(-1, -1, 1, 1);
    for (QQuickItem* item : items) {
        const bool text = item->inherits("QQuickText") || item->inherits("korvane::kit::OutlinedText");
        const bool box = item->inherits("korvane::kit::Frame");
        const bool control = item->activeFocusOnTab();
        if (!text && !box && !control) continue;
        if (text && item->property("text").toString().isEmpty()) continue;
        if ((text || box) && item->height() < item->implicitHeight() - 1.0)
            out << QStringLiteral("%1 is %2 px tall for %3 px of content")
                       .arg(what(item))
                       .arg(item->height())
                       .arg(item->implicitHeight());
        // A text on one line narrower than its words, or cut short, hides some of them.
        if (text && (item->property("truncated").toBool() ||
                     (item->property("wrapMode").toInt() == 0 && item->property("wrap").toBool() == false &&
                      item->width() < item->implicitWidth() - 1.0)))
            out << QStringLiteral("%1 is %2 px wide for %3 px of words")
                       .arg(what(item))
                       .arg(item->width())
                       .arg(item->implicitWidth());
        const QRectF r = laid_out(item);
        if (QQuickItem* area = scroll_area_of(item)) {
            auto* content = area->property("contentItem").value<QQuickItem*>();
            const QRectF in = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
            const double reach = area->property("contentHeight").toDouble();
            if (in.top() < -1.0 || in.bottom() > reach + 1.0 || in.left() < -1.0 || in.right() > area->width() + 1.0)
                out << QStringLiteral("%1 at (%2, %3, %4 × %5) lies beyond the reach of its scroll area (%6 × %7)")
                           .arg(what(item))
                           .arg(in.x())
                           .arg(in.y())
                           .arg(in.width())
                           .arg(in.height())
                           .arg(area->width())
                           .arg(reach);
        } else if (!inside.contains(r)) {
            out << QStringLiteral("%1 at (%2, %3, %4 × %5) lies outside the window")
                       .arg(what(item))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        }
    }
    // Every scroll area within the window itself.
    for (QQuickItem* item : items)
        if (is_scroll_area(item) && !scroll_area_of(item) && !inside.contains(laid_out(item)))
            out << QStringLiteral("a scroll area lies outside the window");
    return out;
}

}  // namespace korvane::layout_checks
