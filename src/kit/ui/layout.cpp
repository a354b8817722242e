#include "kit/ui/layout.h"

#include "kit/text_scale.h"
#include "kit/ui/kit.h"

#include <QAccessible>
#include <QMetaObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvane::kit {

namespace {

// QQuickText::Wrap: between words, inside a word only when it must.
constexpr int TEXT_WRAP = 4;
// How long a replaced screen stays, hidden, while a screen reader may still ask about it.
constexpr int SCREEN_READER_GRACE_MS = 1500;

void write(QQuickItem* item, const char* name, const QVariant& value) {
    if (item) item->setProperty(name, value);
}

// An attached property is reached through the item's QML context, which makes its attached object
// when it has none yet.
void write_attached(QQuickItem* item, const char* name, const QVariant& value) {
    if (item) QQmlProperty(item, QLatin1String(name), qmlContext(item)).write(value);
}

}  // namespace

// ---- what the layout holding an item reads ----------------------------------------------------------

void fill_width(QQuickItem* item, bool on) { write(item, "fillWidth", on); }
void fill_height(QQuickItem* item, bool on) { write(item, "fillHeight", on); }
void align(QQuickItem* item, Qt::Alignment alignment) { write(item, "align", static_cast<int>(alignment)); }
void box_min_width(QQuickItem* box, int px) { write(box, "minWidth", px); }
void box_min_height(QQuickItem* box, int px) { write(box, "minHeight", px); }
void minimum_width(QQuickItem* item, double px) { write_attached(item, "Layout.minimumWidth", px); }
void minimum_height(QQuickItem* item, double px) { write_attached(item, "Layout.minimumHeight", px); }
void preferred_width(QQuickItem* item, double px) { write_attached(item, "Layout.preferredWidth", px); }
void set_spacing(QQuickItem* box, int px) { write(box, "spacing", px); }

void shrink_to_fit(QQuickItem* item) {
    if (!item) return;
    fill_width(item);
    auto follow = [item] { write_attached(item, "Layout.maximumWidth", item->implicitWidth()); };
    QObject::connect(item, &QQuickItem::implicitWidthChanged, item, follow);
    follow();
}

// ---- faces of boxes and texts -----------------------------------------------------------------------

void set_bg(QQuickItem* box, const QColor& color) { write(box, "bg", color); }
void set_border_color(QQuickItem* box, const QColor& color) { write(box, "borderColor", color); }
void set_border_width(QQuickItem* box, int px) { write(box, "borderWidth", px); }
void set_shadow(QQuickItem* box, bool on) { write(box, "shadow", on); }
void set_pad(QQuickItem* box, int px) { write(box, "pad", px); }
void set_text_color(QQuickItem* box, const QColor& color) { write(box, "textColor", color); }
void set_color(QQuickItem* rect, const QColor& color) { write(rect, "color", color); }
void set_text(QQuickItem* item, const QString& text) { write(item, "text", text); }
void set_horizontal_alignment(QQuickItem* label, Qt::Alignment alignment) {
    write(label, "horizontalAlignment", static_cast<int>(alignment));
}
void set_vertical_alignment(QQuickItem* label, Qt::Alignment alignment) {
    write(label, "verticalAlignment", static_cast<int>(alignment));
}
void wrap_words(QQuickItem* label) { write(label, "wrapMode", TEXT_WRAP); }

// ---- controls ---------------------------------------------------------------------------------------

void set_accessible_name(QQuickItem* item, const QString& name) { write(item, "accessibleName", name); }
void set_checkable(QQuickItem* button, bool on) { write(button, "checkable", on); }
void set_checked(QQuickItem* button, bool on) { write(button, "checked", on); }
void set_progress(QQuickItem* bar, int value) { write(bar, "value", value); }
void set_progress_maximum(QQuickItem* bar, int maximum) { write(bar, "maximum", maximum); }

// ---- scroll areas -----------------------------------------------------------------------------------

void set_fill_view(QQuickItem* scroll, bool on) { write(scroll, "fillView", on); }
void set_content_floor(QQuickItem* scroll, double px) { write(scroll, "contentFloor", px); }
void set_content_y(QQuickItem* scroll, double px) { write(scroll, "contentY", px); }
void set_keep(QQuickItem* scroll, int px) { write(scroll, "keep", px); }

// ---- the shell --------------------------------------------------------------------------------------

// A dynamic property: only the shell reads it, and pages of every kind (columns, margins, scroll
// areas) carry it.
void mark_uses_width(QQuickItem* page) { write(page, "usesWidth", true); }
bool uses_width(const QQuickItem* page) { return page && page->property("usesWidth").toBool(); }

// ---- building and clearing --------------------------------------------------------------------------

void discard(QQuickItem* item) {
    if (!item) return;
    item->setVisible(false);
    item->setParentItem(nullptr);
    item->deleteLater();
}

void discard_after_frame(QQuickItem* item, QQuickWindow* window) {
    if (!item) return;
    item->setVisible(false);
    if (QAccessible::isActive()) {
        // A screen reader asks about the focus it had after the focus has moved on: Orca 43 asks for the
        // parent of the old screen's focused item, and says nothing of the new screen when that item is
        // gone. Hidden but in place, the old screen answers for a moment, then goes.
        const QPointer<QQuickItem> guarded(item);
        QTimer::singleShot(SCREEN_READER_GRACE_MS, item, [guarded] {
            if (!guarded) return;
            guarded->setParentItem(nullptr);
            guarded->deleteLater();
        });
        return;
    }
    item->setParentItem(nullptr);
    if (!window) {
        item->deleteLater();
        return;
    }
    // A guarded pointer: the first of the two ways to go takes it, the other then finds nothing.
    const QPointer<QQuickItem> guarded(item);
    auto go = [guarded] {
        if (guarded) guarded->deleteLater();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, item, go, Qt::SingleShotConnection);
    QTimer::singleShot(500, item, go);
    window->update();
}

void clear_box(QQuickItem* container) {
    QQuickItem* box = content_of(container);
    if (!box) return;
    const QList<QQuickItem*> children = box->childItems();
    for (QQuickItem* child : children) discard(child);
}

namespace {

bool lies_under(const QQuickItem* ancestor, const QQuickItem* item) {
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (p == ancestor) return true;
    return false;
}

QQuickItem* named_under(QQuickItem* item, const QString& name) {
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name && child->isVisible()) return child;
        if (QQuickItem* found = named_under(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void rebuild_keeping_focus(QQuickItem* container, const std::function<void()>& rebuild, const QString& otherwise) {
    QQuickItem* focused = container && container->window() ? container->window()->activeFocusItem() : nullptr;
    QString name = focused && focused != container && lies_under(container, focused) ? focused->objectName() : QString();
    const bool no_control = !focused || !focused->activeFocusOnTab();
    rebuild();
    if (!otherwise.isEmpty() && (no_control || !name.isEmpty())) name = otherwise;
    if (name.isEmpty() || !container) return;
    if (QQuickItem* again = named_under(container, name)) again->forceActiveFocus(Qt::OtherFocusReason);
}

QQuickItem* spacer(QQuickItem* parent) {
    QQuickItem* s = rect(C_BLACK, 0, 0, parent, 0.0);
    fill_width(s);
    return s;
}

QQuickItem* centred_column(QQuickItem* parent, int spacing) {
    QQuickItem* c = column(parent, spacing);
    fill_width(c, false);
    align(c, Qt::AlignHCenter | Qt::AlignVCenter);
    return c;
}

void zoom_to(QQuickItem* item, QQuickItem* area) {
    if (!item || !area) return;
    item->setTransformOrigin(QQuickItem::TopLeft);
    auto follow = [item, area] {
        const double z = window_zoom(area->width(), area->height());
        set_zoom(z);
        item->setPosition({0, 0});
        item->setScale(z);
        item->setSize({area->width() / z, area->height() / z});
    };
    QObject::connect(area, &QQuickItem::widthChanged, item, follow);
    QObject::connect(area, &QQuickItem::heightChanged, item, follow);
    follow();
}

QSizeF laid_out_size(const QQuickItem* item) {
    const QQuickWindow* w = item ? item->window() : nullptr;
    if (!w) return {};
    const double z = window_zoom(w->width(), w->height());
    return {w->width() / z, w->height() / z};
}

int window_share(double fraction) { return static_cast<int>(std::ceil(laid_out_size(host()).height() * fraction)); }

bool wide_window(const QQuickItem* item) { return laid_out_size(item).width() >= WIDE_WINDOW; }

void hold_in_column(QQuickItem* item, QQuickItem* grid) {
    if (!item || !grid) return;
    QQuickItem* holder = rect(C_BLACK, 0, 0, grid);
    set_color(holder, QColor(Qt::transparent));
    fill_width(holder);
    align(holder, Qt::AlignLeft | Qt::AlignTop);
    item->setParentItem(holder);
    item->setParent(holder);
    fill(item, holder);
    auto follow = [holder, item] { holder->setImplicitHeight(item->implicitHeight()); };
    QObject::connect(item, &QQuickItem::implicitHeightChanged, holder, follow);
    follow();
}

QQuickItem* side_by_side(const std::vector<QQuickItem*>& items, int spacing, QQuickItem* parent) {
    QQuickItem* g = grid(static_cast<int>(std::max<std::size_t>(items.size(), 1)), parent, spacing);
    fill_width(g);
    for (QQuickItem* item : items) hold_in_column(item, g);
    return g;
}

Split split(QQuickItem* parent, double fraction, int gap, bool fill_height) {
    Split s;
    s.box = rect(C_BLACK, 0, 0, parent, 1.0);
    set_color(s.box, QColor(Qt::transparent));
    fill_width(s.box);
    kit::fill_height(s.box, fill_height);
    s.left = margin(0, 0, 0, 0, s.box);
    s.right = margin(0, 0, 0, 0, s.box);
    QQuickItem* box = s.box;
    QQuickItem* left = s.left;
    QQuickItem* right = s.right;
    auto layout = [box, left, right, fraction, gap, fill_height] {
        const double w = std::max(0.0, box->width() - gap);
        const double lw = std::floor(w * fraction);
        left->setPosition({0, 0});
        left->setWidth(lw);
        right->setPosition({lw + gap, 0});
        right->setWidth(w - lw);
        if (fill_height) {
            left->setHeight(box->height());
            right->setHeight(box->height());
        } else {
            left->setHeight(left->implicitHeight());
            right->setHeight(right->implicitHeight());
            box->setImplicitHeight(std::max(left->implicitHeight(), right->implicitHeight()));
        }
    };
    QObject::connect(box, &QQuickItem::widthChanged, box, layout);
    QObject::connect(box, &QQuickItem::heightChanged, box, layout);
    QObject::connect(left, &QQuickItem::implicitHeightChanged, box, layout);
    QObject::connect(right, &QQuickItem::implicitHeightChanged, box, layout);
    layout();
    return s;
}

// ---- a page as tall as its window ---------------------------------------------------------------------

namespace {

bool is_scroll_area(const QQuickItem* item) {
    return item && item->property("contentY").isValid() && item->property("minHeight").isValid();
}

double need_of_box(const QQuickItem* box, const QQuickItem* split_box);

// The least height an item of the page takes: a scroll area its minimum (its text scrolls inside),
// the two columns the taller of theirs, anything else (cards included, as tall as their text) its
// implicit height.
double need_of_item(const QQuickItem* item, const QQuickItem* split_box) {
    if (is_scroll_area(item)) return item->property("leastHeight").toDouble();
    if (item == split_box) {
        double tallest = 0.0;
        for (const QQuickItem* column : item->childItems())
            tallest = std::max(tallest, column->property("marginTop").toDouble() + column->property("marginBottom").toDouble() +
                                            need_of_box(content_of(const_cast<QQuickItem*>(column)), split_box));
        return tallest;
    }
    return item->implicitHeight();
}

double need_of_box(const QQuickItem* box, const QQuickItem* split_box) {
    double total = 0.0;
    int shown = 0;
    for (const QQuickItem* child : box->childItems()) {
        if (!child->isVisible()) continue;
        total += need_of_item(child, split_box);
        ++shown;
    }
    return total + std::max(0, shown - 1) * box->property("spacing").toDouble();
}

bool holds_scroll(const QQuickItem* item) {
    for (const QQuickItem* child : item->childItems())
        if (child->isVisible() && (is_scroll_area(child) || holds_scroll(child))) return true;
    return false;
}

// The least height of any item of a screen: as `need_of_item`, but a scroll area as deep inside
// columns, rows, margins and panels as it sits counts only what it keeps in view.
double need_deep(const QQuickItem* item) {
    if (is_scroll_area(item)) return item->property("leastHeight").toDouble();
    // A bare item (a screen whose parts are placed by hand) has no height of its own to give.
    const bool bare = !item->inherits("QQuickLayout") && !item->inherits("korvane::kit::Frame") &&
                      !item->property("marginTop").isValid() && item->implicitHeight() <= 0.0;
    if (!bare && !holds_scroll(item)) return item->implicitHeight();
    auto shown = [](const QQuickItem* box) {
        std::vector<const QQuickItem*> out;
        for (const QQuickItem* child : box->childItems())
            if (child->isVisible()) out.push_back(child);
        return out;
    };
    if (item->property("marginTop").isValid()) {
        const QQuickItem* box = content_of(const_cast<QQuickItem*>(item));
        return item->property("marginTop").toDouble() + item->property("marginBottom").toDouble() +
               (box && box != item ? need_deep(box) : 0.0);
    }
    if (item->inherits("korvane::kit::Frame")) {
        const QQuickItem* box = content_of(const_cast<QQuickItem*>(item));
        if (box && box != item) return item->implicitHeight() - box->implicitHeight() + need_deep(box);
    }
    const std::vector<const QQuickItem*> children = shown(item);
    if (item->inherits("QQuickColumnLayout")) {
        double total = 0.0;
        for (const QQuickItem* child : children) total += need_deep(child);
        return total + std::max(0.0, double(children.size()) - 1.0) * item->property("spacing").toDouble();
    }
    // A row, a grid or a bare item: its tallest child (a bare item's are laid over one another, its
    // corner notes over its margins).
    double tallest = 0.0;
    for (const QQuickItem* child : children) tallest = std::max(tallest, need_deep(child));
    return tallest;
}

void watch_heights(QQuickItem* box, QQuickItem* page, const std::function<void()>& later) {
    for (QQuickItem* child : box->childItems()) {
        QObject::connect(child, &QQuickItem::implicitHeightChanged, page, later);
        QObject::connect(child, &QQuickItem::visibleChanged, page, later);
    }
}

// Lays out every layout under `root` now, from the inside out, as the next frame would.
void polish_under(QQuickItem* root) {
    std::vector<QQuickItem*> inside;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) walk(child);
        inside.push_back(item);
    };
    walk(root);
    for (int pass = 0; pass < 2; ++pass)
        for (QQuickItem* item : inside) item->ensurePolished();
}

void fit_page_measured(QQuickItem* page, QQuickItem* root, QQuickItem* split_box, bool polish_first) {
    // The page takes the window's height; when the least it needs (see need_of_item) is more, the
    // page's content takes that, and the page scrolls.
    auto pending = std::make_shared<bool>(false);
    QPointer<QQuickItem> guard_page(page), guard_root(root), guard_split(split_box);
    auto refit = [guard_page, guard_root, guard_split, pending, polish_first] {
        if (!guard_page || !guard_root) return;
        // Heights measured before the layouts have given the texts their widths would be those of
        // one word a line: a screen centred in the page would stand far below the view.
        if (polish_first) polish_under(guard_root);
        *pending = false;
        const double need = polish_first
                                ? need_deep(guard_root)
                                : guard_root->property("marginTop").toDouble() + guard_root->property("marginBottom").toDouble() +
                                      need_of_box(content_of(guard_root), guard_split);
        set_content_floor(guard_page, std::ceil(need));
    };
    auto later = [page, refit, pending] {
        if (*pending) return;
        *pending = true;
        QMetaObject::invokeMethod(page, refit, Qt::QueuedConnection);
    };
    watch_heights(content_of(root), page, later);
    if (split_box)
        for (QQuickItem* column : split_box->childItems()) watch_heights(content_of(column), page, later);
    QObject::connect(page, &QQuickItem::widthChanged, page, later);
    if (polish_first) later();
    else refit();
}

}  // namespace

void fit_page(QQuickItem* page, QQuickItem* root, QQuickItem* split_box) { fit_page_measured(page, root, split_box, false); }

bool is_scroll(const QQuickItem* item) { return is_scroll_area(item); }

QQuickItem* scrolling_page(QQuickItem* screen) {
    QQuickItem* page = scroll(nullptr, 0, nullptr);
    set_fill_view(page, true);
    // The screen keeps the whole width: its margins take the bar, when it shows.
    page->setProperty("barRoom", 0);
    page->setProperty("accessibleName", QStringLiteral("Page"));
    // A holder the page's column sizes: the screen may be a bare item, which a layout would leave at
    // its own size of nothing.
    QQuickItem* holder = rect(C_BLACK, 0, 0, page);
    set_color(holder, QColor(Qt::transparent));
    kit::fill_width(holder);
    kit::fill_height(holder);
    screen->setParentItem(holder);
    screen->setParent(holder);
    fill(screen, holder);
    fit_page_measured(page, screen, nullptr, true);
    return page;
}

}  // namespace korvane::kit
