/*
 * Builds the kit's boxes, chips, meter and buttons as Qt Quick items that draw, measure and place
 * themselves in C++. Setters store their value and pass it on: style goes through restyle() to
 * stock Rectangles or scene-graph nodes, metrics go through resize_to_content(). Size flows both
 * ways: what sits inside gives the box its implicit size, and the actual size the box then gets
 * places the inside again through geometryChange() and place_inner(). Subclasses steer this by
 * overriding the virtual colour, size and placement methods. Styling and layout hints wait for
 * componentComplete(), which applies whatever was stored before it.
 */
#include "kit/ui/frame.h"

#include "kit/ui/kit.h"

#include <QCursor>
#include <QDebug>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSGOpacityNode>
#include <QSGRectangleNode>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace korvane::kit {

namespace {

// Shared by both ways of drawing, so that a rounded and a square box cast the same shadow.
constexpr double SHADOW_OFFSET = 6.0;
// Applied to the face alone; the shadow, the caption and the content keep their own opacity.
constexpr double DISABLED_FACE_OPACITY = 0.45;

// A Rectangle's `border` is an object of its own with `color` and `width`; an item without that
// property yields null.
QObject* pen_of(QQuickItem* rect) { return rect->property("border").value<QObject*>(); }

void style_rect(QQuickItem* rect, QObject* pen, const QColor& fill, const QColor& border, int width, int radius) {
    rect->setProperty("color", fill);
    rect->setProperty("radius", radius);
    // Without a pen the fill and the radius are still written and only the border is left out.
    if (pen) {
        pen->setProperty("color", border);
        pen->setProperty("width", width);
    }
}

}  // namespace

// One component per stock type and engine, made on first use and deleted with its engine.
QQmlComponent* stock_component(QQmlEngine* engine, const char* type) {
    // The cache is shared by all callers and has no lock, so calls must stay on one thread.
    static QHash<QQmlEngine*, QHash<QByteArray, QQmlComponent*>> cache;
    auto& of_engine = cache[engine];
    // An engine with no entry yet is new here, so this connects once per engine: the insert below
    // makes the entry non-empty. Without the removal, a later engine at the same address would be
    // handed deleted components.
    if (of_engine.isEmpty()) QObject::connect(engine, &QObject::destroyed, [engine] { cache.remove(engine); });
    const QByteArray key(type);
    if (QQmlComponent* c = of_engine.value(key)) return c;
    auto* c = new QQmlComponent(engine, engine);
    // A local URL: the engine loads the imports of a local document at once, of any other one later.
    c->setData("import QtQuick\n" + key + " {}\n",
               QUrl(QStringLiteral("qrc:/Korvane/Kit/stock/%1.qml").arg(QString::fromLatin1(key))));
    // A component that failed is cached all the same, so the warning comes once per type and
    // engine, and make_stock() returns null for that type from then on.
    if (!c->isReady()) qWarning().noquote() << "kit: stock" << key << c->errorString();
    of_engine.insert(key, c);
    return c;
}

// ---- Frame --------------------------------------------------------------------------------------------

Frame::Frame(QQuickItem* parent) : QQuickItem(parent) {}

// Creates in two steps, beginCreate() and completeCreate(), with `setup` between them. Returns
// null when this item has no QML engine or the type did not yield an item, so callers check the
// result.
QQuickItem* Frame::make_stock(const char* type, const std::function<void(QQuickItem*)>& setup) {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return nullptr;
    QQmlComponent* c = stock_component(engine, type);
    QObject* object = c->beginCreate(qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(object);
    // Set up before completion, so that a text is laid out once, with all its properties.
    if (item && setup) setup(item);
    // Every object begun must be completed, even one that turns out not to be an item and is
    // deleted just below.
    if (object) c->completeCreate();
    if (!item) {
        delete object;
        return nullptr;
    }
    // The frame keeps raw pointers to these items, so the JavaScript collector must not take them;
    // the QObject parent set below deletes them with the frame.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParentItem(this);
    item->setParent(this);
    return item;
}

// Runs once all initial QML values are in, so the many setters called during creation cost one
// styling and sizing here.
void Frame::componentComplete() {
    QQuickItem::componentComplete();
    // Must come before the calls below: hint(), restyle() and apply_minimum() do nothing while it
    // is false.
    complete_ = true;
    // The layout hints that differ from a layout's defaults (no fill, left and vertically centred).
    if (fill_width_) hint("fillWidth", true);
    if (fill_height_) hint("fillHeight", true);
    // A plain Frame starts at left and top, which differs from the layout's default and is
    // written. Gauge and ButtonBase start at left and vertically centred, so nothing is written
    // for them.
    if (align_ != 0 && align_ != int(Qt::AlignLeft | Qt::AlignVCenter)) hint("alignment", align_);
    // A primitive names its inner column as `box`; reading it here spares a binding per box.
    if (!content_)
        if (QQuickItem* box = content_of(this); box != this) set_content(box);
    restyle();
    resize_to_content();
    place_inner();
}

// Brings the look in line with the stored style. It is cheap to call again: stock items are made
// at most once and afterwards only have their properties rewritten.
void Frame::restyle() {
    if (!complete_) return;
    if (radius_ > 0) {
        // Rounded corners: stock Rectangles draw them; square boxes (all the kit's) are drawn below.
        if (shadow_ && !shadow_rect_) {
            shadow_rect_ = make_stock("Rectangle");
            if (shadow_rect_) {
                // Stacking order by z: shadow -2, face -1, content and caption at the default 0, a
                // button's focus ring 1.
                shadow_rect_->setZ(-2);
                shadow_rect_->setPosition({SHADOW_OFFSET, SHADOW_OFFSET});
                // geometryChange() resizes only the rectangles that exist at the time, so a new
                // one has to take the current size here.
                shadow_rect_->setSize(size());
                shadow_rect_->setProperty("color", QColor::fromRgbF(0, 0, 0, 0.9f));
            }
        }
        if (shadow_rect_) {
            shadow_rect_->setVisible(shadow_);
            shadow_rect_->setProperty("radius", radius_);
        }
        if (!face_) {
            face_ = make_stock("Rectangle");
            if (!face_) return;
            face_->setZ(-1);
            face_->setSize(size());
            face_pen_ = pen_of(face_);
        }
        // Asks the virtual face_bg() and face_border() rather than the fields, so that a button's
        // hovered and pressed colours arrive by the same path.
        style_rect(face_, face_pen_, face_bg(), face_border(), border_width_, radius_);
        face_->setOpacity(isEnabled() ? 1.0 : DISABLED_FACE_OPACITY);
        setFlag(ItemHasContents, false);
    } else {
        if (shadow_rect_) shadow_rect_->setVisible(false);
        if (face_) face_->setVisible(false);
        // Without this flag Qt Quick does not call updatePaintNode(), which draws the square box.
        setFlag(ItemHasContents, true);
    }
    update();
}

namespace {

// The square box as scene-graph nodes: the shadow, then under an opacity node the fill and the four
// sides of the border (sides rather than one rectangle underneath, so that a see-through fill stays so).
struct BoxNode : QSGNode {
    // The child nodes belong to the node tree: deleting the BoxNode deletes them all, and these
    // pointers are only shortcuts to them.
    QSGRectangleNode* shadow = nullptr;
    QSGOpacityNode* face = nullptr;
    QSGRectangleNode* fill = nullptr;
    QSGRectangleNode* sides[4] = {};
};

void set_rect(QSGRectangleNode* node, const QRectF& r, const QColor& c) {
    node->setRect(r);
    node->setColor(c);
}

}  // namespace

// Called by the scene graph while the GUI thread is blocked, which is why reading the item's
// fields here needs no lock.
QSGNode* Frame::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (radius_ > 0 || width() <= 0 || height() <= 0) {
        // Returning null leaves the old node to this method, so it has to be deleted here. The
        // next call gets null and builds afresh.
        delete old;
        return nullptr;
    }
    // The cast holds because `old` is whatever this method returned last; Gauge, which builds a
    // different tree, overrides the method whole.
    auto* node = static_cast<BoxNode*>(old);
    if (!node) {
        // Built once and then reused. Children paint in the order they are appended, so the shadow
        // goes in first and the border sides after the fill.
        node = new BoxNode;
        QQuickWindow* w = window();
        node->shadow = w->createRectangleNode();
        node->appendChildNode(node->shadow);
        node->face = new QSGOpacityNode;
        node->appendChildNode(node->face);
        node->fill = w->createRectangleNode();
        node->face->appendChildNode(node->fill);
        for (auto*& side : node->sides) {
            side = w->createRectangleNode();
            node->face->appendChildNode(side);
        }
    }
    const double w = width();
    const double h = height();
    // With the shadow off its node stays in the tree with an empty rectangle, so the tree has one
    // shape whatever the style.
    set_rect(node->shadow, shadow_ ? QRectF(SHADOW_OFFSET, SHADOW_OFFSET, w, h) : QRectF(), QColor::fromRgbF(0, 0, 0, 0.9f));
    node->face->setOpacity(isEnabled() ? 1.0 : DISABLED_FACE_OPACITY);
    // At most half the shorter side, so that opposite sides never overlap and the fill never gets
    // a negative size. A box of 10 by 40 with a border of 8 gets b = 5 and a fill 0 wide and 30
    // high.
    const double b = std::clamp<double>(border_width_, 0.0, std::min(w, h) / 2);
    const QColor edge = face_border();
    set_rect(node->fill, QRectF(b, b, w - 2 * b, h - 2 * b), face_bg());
    // Top and bottom take the full width, left and right only the height between them, so no
    // corner is painted twice and a see-through border stays even. For 100 by 40 with b = 2, the
    // top is 100 by 2 and the left side 2 by 36.
    set_rect(node->sides[0], QRectF(0, 0, w, b), edge);
    set_rect(node->sides[1], QRectF(0, h - b, w, b), edge);
    set_rect(node->sides[2], QRectF(0, b, b, h - 2 * b), edge);
    set_rect(node->sides[3], QRectF(w - b, b, b, h - 2 * b), edge);
    return node;
}

QSizeF Frame::inner_implicit_size() const {
    if (!content_) return {0, 0};
    return {content_->implicitWidth(), content_->implicitHeight()};
}

// The larger of the minimum and the padded inside wins. With `minWidth` 120 and `pad` 10, content
// 90 wide needs 110 and the box asks for 120; content 130 wide makes it 150.
void Frame::resize_to_content() {
    const QSizeF inner = inner_implicit_size();
    setImplicitSize(std::max<double>(min_width_, inner.width() + 2 * pad_),
                    std::max<double>(min_height_, inner.height() + 2 * pad_));
    // Comes after the implicit size is set, because a button's layout_minimum() reads that size.
    apply_minimum();
}

QObject* Frame::layout_hints() {
    // Named once through the primitive's imports; written directly from then on.
    if (!layout_) layout_ = QQmlProperty(this, QStringLiteral("Layout.fillWidth"), qmlContext(this)).object();
    return layout_;
}

void Frame::hint(const char* name, const QVariant& value) {
    // Nothing is lost by returning: the stored value is written by componentComplete().
    if (!complete_) return;
    if (QObject* layout = layout_hints()) write_property(layout, name, value);
}

// Writes a minimum only when it differs from the last one written, so a box whose minimum stays 0
// never asks for an attached layout object here.
void Frame::apply_minimum() {
    if (!complete_) return;
    const QSizeF m = layout_minimum();
    // A minimum that someone else wrote since (a screen making buttons share a row) is theirs to keep.
    auto mine = [this](const char* name, double written) {
        // Nothing above zero has been written yet, so there is no earlier value to compare with.
        if (written <= 0) return true;
        QObject* layout = layout_hints();
        return layout && layout->property(name).toDouble() == written;
    };
    // Width and height are judged apart. If the frame wrote 120 and a screen then set 150, the
    // property no longer equals 120 and the width is left alone, while the height still follows
    // the frame.
    if (m.width() != minimum_written_.width() && mine("minimumWidth", minimum_written_.width())) {
        hint("minimumWidth", m.width());
        minimum_written_.setWidth(m.width());
    }
    if (m.height() != minimum_written_.height() && mine("minimumHeight", minimum_written_.height())) {
        hint("minimumHeight", m.height());
        minimum_written_.setHeight(m.height());
    }
}

void Frame::set_fill_width(bool on) {
    if (fill_width_ == on) return;
    fill_width_ = on;
    // Here `false` is written too, unlike at completion, because it may have to undo an earlier
    // `true`.
    hint("fillWidth", on);
    Q_EMIT layoutHintsChanged();
}

void Frame::set_fill_height(bool on) {
    if (fill_height_ == on) return;
    fill_height_ = on;
    hint("fillHeight", on);
    Q_EMIT layoutHintsChanged();
}

void Frame::set_align(int a) {
    if (align_ == a) return;
    align_ = a;
    hint("alignment", a);
    Q_EMIT layoutHintsChanged();
}

// Gives the content the box less its padding, never below zero: at `pad` 10 a width of 100 leaves
// 80, and a width of 15 leaves 0.
void Frame::place_inner() {
    if (!content_) return;
    content_->setPosition({double(pad_), double(pad_)});
    content_->setSize({std::max(0.0, width() - 2 * pad_), std::max(0.0, height() - 2 * pad_)});
}

void Frame::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
    QQuickItem::geometryChange(new_geometry, old_geometry);
    // A mere move changes nothing inside, since children and nodes are placed relative to the
    // item.
    if (new_geometry.size() == old_geometry.size()) return;
    if (shadow_rect_) shadow_rect_->setSize(new_geometry.size());
    if (face_) face_->setSize(new_geometry.size());
    update();
    place_inner();
}

void Frame::set_bg(const QColor& c) {
    // An equal value stops here, as in the other setters, which spares a repaint and keeps
    // bindings from being notified for nothing.
    if (bg_ == c) return;
    bg_ = c;
    restyle();
    Q_EMIT styleChanged();
}

void Frame::set_border_color(const QColor& c) {
    if (border_color_ == c) return;
    border_color_ = c;
    restyle();
    Q_EMIT styleChanged();
}

void Frame::set_border_width(int w) {
    if (border_width_ == w) return;
    border_width_ = w;
    restyle();
    Q_EMIT styleChanged();
}

void Frame::set_radius(int r) {
    if (radius_ == r) return;
    radius_ = r;
    restyle();
    Q_EMIT styleChanged();
}

void Frame::set_shadow(bool on) {
    if (shadow_ == on) return;
    shadow_ = on;
    restyle();
    Q_EMIT styleChanged();
}

void Frame::set_pad(int p) {
    if (pad_ == p) return;
    pad_ = p;
    resize_to_content();
    // Needed besides the resize: when a minimum or the layout holds the box at its size,
    // geometryChange() does not run, yet the inside has to move.
    place_inner();
    Q_EMIT metricsChanged();
}

void Frame::set_min_width(int w) {
    if (min_width_ == w) return;
    min_width_ = w;
    resize_to_content();
    Q_EMIT metricsChanged();
}

void Frame::set_min_height(int h) {
    if (min_height_ == h) return;
    min_height_ = h;
    resize_to_content();
    Q_EMIT metricsChanged();
}

// Watches the item's implicit size but neither reparents nor owns it. The QPointer goes null if
// the item is destroyed, and the frame then counts as empty.
void Frame::set_content(QQuickItem* item) {
    if (content_ == item) return;
    // Drops the old item's connections to this frame, or its later size changes would go on
    // triggering work here.
    if (content_) disconnect(content_, nullptr, this, nullptr);
    content_ = item;
    if (item) {
        connect(item, &QQuickItem::implicitWidthChanged, this, [this] { resize_to_content(); });
        connect(item, &QQuickItem::implicitHeightChanged, this, [this] { resize_to_content(); });
    }
    resize_to_content();
    place_inner();
    Q_EMIT metricsChanged();
}

// ---- Gauge ----------------------------------------------------------------------------------------------

Gauge::Gauge(QQuickItem* parent) : CaptionFrame(parent) {
    align_ = Qt::AlignLeft | Qt::AlignVCenter;
    setFlag(ItemHasContents, true);
    // The segment properties are plain members without setters, so their change signal is what
    // asks for the repaint.
    connect(this, &Gauge::segmentsChanged, this, &QQuickItem::update);
}

QVariantList Gauge::segments() const {
    QVariantList out;
    // With `lit` 2 this gives lit, lit, off. Zero or less lights none, and 3 or more lights all.
    for (int i = 0; i < SEGMENTS; ++i) out << QVariant(i < lit_ ? lit_color_ : off_color_);
    return out;
}

QSizeF Gauge::inner_implicit_size() const {
    const QSizeF words = CaptionFrame::inner_implicit_size();
    // Each segment counts with the gap after it, 3 * (22 + 4) = 78, so the last gap is what
    // separates the caption from the segments.
    return {SEGMENTS * (SEGMENT_W + GAP) + words.width(), std::max<double>(SEGMENT_H, words.height())};
}

// The caption starts at x = 78 whatever `centred` says. Its y is rounded to a whole pixel: in a
// height of 20, a caption 15 high goes from 2.5 to 3.
void Gauge::place_inner() {
    if (QQuickItem* words = caption())
        words->setPosition({double(SEGMENTS * (SEGMENT_W + GAP)), std::round((height() - words->height()) / 2)});
}

QSGNode* Gauge::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Per segment: its border as one rectangle in the frame's border colour, its colour inside it.
    auto* node = old;
    if (!node) {
        node = new QSGNode;
        // Six nodes in pairs, border then colour, so that each colour paints over its own border.
        // The loop below walks them in this same order.
        for (int i = 0; i < 2 * SEGMENTS; ++i) node->appendChildNode(window()->createRectangleNode());
    }
    const double y = std::round((height() - SEGMENT_H) / 2);
    constexpr double border = 2;
    QSGNode* child = node->firstChild();
    for (int i = 0; i < SEGMENTS; ++i) {
        const QRectF r(i * (SEGMENT_W + GAP), y, SEGMENT_W, SEGMENT_H);
        set_rect(static_cast<QSGRectangleNode*>(child), r, border_color());
        child = child->nextSibling();
        // Inset by the border on every side, which leaves 18 by 8 of the segment's 22 by 12.
        set_rect(static_cast<QSGRectangleNode*>(child), r.adjusted(border, border, -border, -border),
                 i < lit_ ? lit_color_ : off_color_);
        child = child->nextSibling();
    }
    return node;
}

// ---- ButtonBase -----------------------------------------------------------------------------------------

CaptionFrame::CaptionFrame(QQuickItem* parent) : Frame(parent) {}

ButtonBase::ButtonBase(QQuickItem* parent) : CaptionFrame(parent) {
    align_ = Qt::AlignLeft | Qt::AlignVCenter;
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
    setActiveFocusOnTab(true);
    connect(this, &QQuickItem::enabledChanged, this, [this] {
        setActiveFocusOnTab(isEnabled());
        // A disabled item gets no further release or leave events, so both states are cleared here
        // or the button would come back looking pressed or hovered.
        if (!isEnabled()) {
            set_down(false);
            set_hovered(false);
        }
        // Needed even if neither state changed, because the face's opacity depends on isEnabled().
        restyle();
    });
}

void CaptionFrame::componentComplete() {
    // The caption is made before the base class completes, so that the first sizing there already
    // counts its text.
    caption_ = make_stock("Text", [this](QQuickItem* text) {
        write_property(text, "textFormat", int(Qt::PlainText));
        write_property(text, "renderType", 0);  // Text.QtRendering: the same glyphs as the labels
        caption_ = text;                        // set before completion: laid out once, with everything
        caption_text();
        caption_font();
        caption_color();
        caption_line_box();
        caption_trim_top();
        caption_tail_trim();
        // Asked before it completes, a Text measures its natural size in its one layout.
        (void)text->implicitWidth();
    });
    if (caption_) {
        // Connected only after the setup, so the property writes above trigger no resizing;
        // Frame::componentComplete() does it once for all of them.
        connect(caption_, &QQuickItem::implicitWidthChanged, this, [this] { resize_to_content(); });
        connect(caption_, &QQuickItem::implicitHeightChanged, this, [this] { resize_to_content(); });
        connect(caption_, &QQuickItem::widthChanged, this, [this] { place_inner(); });
        connect(caption_, &QQuickItem::heightChanged, this, [this] { place_inner(); });
    }
    Frame::componentComplete();
}

// Each setter changes only its own property of the caption: a Text lays itself out again at every change.
void CaptionFrame::caption_text() {
    // Before completion there is no caption and only the field changes; the setup in
    // componentComplete() applies it later.
    if (caption_) write_property(caption_, "text", text_);
}
void CaptionFrame::caption_font() {
    if (caption_) write_property(caption_, "font", font_);
}
void CaptionFrame::caption_color() {
    if (caption_) write_property(caption_, "color", text_color_);
}
void CaptionFrame::caption_line_box() {
    if (!caption_) return;
    // A `lineBox` of 0 or less means the font's natural line height, proportional at a factor of
    // 1.
    write_property(caption_, "lineHeightMode", line_box_ > 0 ? 1 /* FixedHeight */ : 0 /* ProportionalHeight */);
    write_property(caption_, "lineHeight", line_box_ > 0 ? double(line_box_) : 1.0);
}
void CaptionFrame::caption_trim_top() {
    // Negative padding pulls the text up and shortens its implicit height: `trimTop` 3 writes -3.
    if (caption_) write_property(caption_, "topPadding", double(-trim_top_));
}
// Qt spaces lines by the fixed height but keeps the last line whole: `tailTrim` takes the rest off, so
// that every line, the last included, is `lineBox` tall.
void CaptionFrame::caption_tail_trim() {
    if (caption_) write_property(caption_, "bottomPadding", double(-tail_trim_));
}

QSizeF CaptionFrame::inner_implicit_size() const {
    if (!caption_) return {0, 0};
    return {caption_->implicitWidth(), caption_->implicitHeight()};
}

void CaptionFrame::place_inner() {
    if (!caption_) return;
    // Centring uses the box's whole size and leaves `pad` out. Rounding keeps the text on whole
    // pixels: a caption 40 wide in a box of 101 goes to 31, not 30.5.
    if (centred_)
        caption_->setPosition({std::round((width() - caption_->width()) / 2), std::round((height() - caption_->height()) / 2)});
    else caption_->setPosition({double(pad()), double(pad())});
}

void ButtonBase::place_inner() {
    // A hidden ring is left as it is, since update_ring() sizes it when it shows. At 100 by 40
    // with an outset of 6 it measures 112 by 52.
    if (ring_ && ring_->isVisible()) ring_->setSize({width() + 2 * ring_outset_, height() + 2 * ring_outset_});
    CaptionFrame::place_inner();
}

// Pressed wins over hovered, as a pressed button is usually under the pointer as well.
QColor ButtonBase::face_bg() const { return down_ ? pressed_bg_ : (hovered_ ? hover_bg_ : bg()); }
QColor ButtonBase::face_border() const { return down_ ? pressed_border_ : (hovered_ ? hover_border_ : border_color()); }

void CaptionFrame::set_text(const QString& t) {
    if (text_ == t) return;
    text_ = t;
    // No resize is asked for here: if the new text measures differently, the caption's implicit
    // size signals call resize_to_content().
    caption_text();
    Q_EMIT textChanged();
}

void CaptionFrame::set_font(const QFont& f) {
    if (font_ == f) return;
    font_ = f;
    caption_font();
    Q_EMIT captionChanged();
}

void CaptionFrame::set_text_color(const QColor& c) {
    if (text_color_ == c) return;
    text_color_ = c;
    caption_color();
    Q_EMIT captionChanged();
}

void CaptionFrame::set_line_box(int b) {
    if (line_box_ == b) return;
    line_box_ = b;
    caption_line_box();
    Q_EMIT captionChanged();
}

void CaptionFrame::set_trim_top(int t) {
    if (trim_top_ == t) return;
    trim_top_ = t;
    caption_trim_top();
    Q_EMIT captionChanged();
}

void CaptionFrame::set_tail_trim(int t) {
    if (tail_trim_ == t) return;
    tail_trim_ = t;
    caption_tail_trim();
    Q_EMIT captionChanged();
}

void ButtonBase::set_hovered(bool on) {
    if (hovered_ == on) return;
    hovered_ = on;
    restyle();
    Q_EMIT hoveredChanged();
}

void ButtonBase::set_down(bool on) {
    if (down_ == on) return;
    down_ = on;
    restyle();
    Q_EMIT downChanged();
}

void ButtonBase::set_accessible_name(const QString& name, bool as_given) {
    if (accessible_name_ == name && name_as_given_ == as_given) return;
    accessible_name_ = name;
    name_as_given_ = as_given;
    Q_EMIT accessibleNameChanged();
}

// The ring is made the first time the button gets the active focus and afterwards only shown or
// hidden, so a button that never has focus carries no extra item.
void ButtonBase::update_ring() {
    const bool shown = hasActiveFocus();
    if (shown && !ring_) {
        ring_ = make_stock("Rectangle");
        if (!ring_) return;
        ring_->setZ(1);
        ring_->setProperty("color", QColor(Qt::transparent));
    }
    if (!ring_) return;
    if (shown) {
        // Written each time focus arrives, so ring colours and widths changed while it was hidden
        // are picked up.
        style_rect(ring_, pen_of(ring_), QColor(Qt::transparent), ring_color_, ring_width_, 0);
        ring_->setPosition({double(-ring_outset_), double(-ring_outset_)});
        ring_->setSize({width() + 2 * ring_outset_, height() + 2 * ring_outset_});
    }
    ring_->setVisible(shown);
}

void ButtonBase::itemChange(ItemChange change, const ItemChangeData& value) {
    Frame::itemChange(change, value);
    if (change == ItemActiveFocusHasChanged) update_ring();
}

void ButtonBase::hoverEnterEvent(QHoverEvent* event) {
    set_hovered(true);
    event->accept();
}

void ButtonBase::hoverLeaveEvent(QHoverEvent* event) {
    set_hovered(false);
    event->accept();
}

void ButtonBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    set_down(true);
    // Clicking moves the focus as well, which shows the ring through itemChange().
    forceActiveFocus(Qt::MouseFocusReason);
    // Accepting the press makes this item the mouse grabber, so the release comes here even if the
    // pointer has left the button.
    event->accept();
}

void ButtonBase::mouseReleaseEvent(QMouseEvent* event) {
    // Read before set_down() clears it. The button is already up when `activated` goes out, so a
    // handler sees it in its settled state.
    const bool was_down = down_;
    set_down(false);
    event->accept();
    // A press that leaves the button before it is released is no click.
    if (was_down && contains(event->position())) Q_EMIT activated();
}

// The grab was lost, so the press ends without `activated`. After an ordinary release the button
// is already up and this changes nothing.
void ButtonBase::mouseUngrabEvent() { set_down(false); }

void ButtonBase::keyPressEvent(QKeyEvent* event) {
    const int k = event->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
        // Holding the key activates once. The repeats are still accepted, so they do not travel on
        // to a parent item.
        if (!event->isAutoRepeat()) Q_EMIT activated();
        event->accept();
        return;
    }
    // Leaves other keys to the parent items.
    event->ignore();
}

}  // namespace korvane::kit
