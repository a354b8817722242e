// The kit's boxes, done natively so that a screen of hundreds of them builds within a frame.
//
// `Frame` draws what panels and buttons share: an optional hard drop shadow (6 pixels right and down)
// and a face with its fill and border. It lays out its `content` item (its `box`, when the primitive
// declares one) inside `pad`, and takes its implicit size from it. Square boxes, all the kit's, are drawn
// as scene-graph rectangles of the frame's own, so that no item or binding is made per box; rounded ones
// (`radius` above 0) are stock Rectangles below every other child.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariantList>

#include <functional>

class QQmlComponent;
class QQmlEngine;

namespace korvane::kit {

// The component of a bare stock Qt Quick type ("Rectangle", "Text"), one per engine.
QQmlComponent* stock_component(QQmlEngine* engine, const char* type);

class Frame : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor bg READ bg WRITE set_bg NOTIFY styleChanged)
    Q_PROPERTY(QColor borderColor READ border_color WRITE set_border_color NOTIFY styleChanged)
    Q_PROPERTY(int borderWidth READ border_width WRITE set_border_width NOTIFY styleChanged)
    Q_PROPERTY(int radius READ radius WRITE set_radius NOTIFY styleChanged)
    Q_PROPERTY(bool shadow READ shadow WRITE set_shadow NOTIFY styleChanged)
    Q_PROPERTY(int pad READ pad WRITE set_pad NOTIFY metricsChanged)
    Q_PROPERTY(int minWidth READ min_width WRITE set_min_width NOTIFY metricsChanged)
    Q_PROPERTY(int minHeight READ min_height WRITE set_min_height NOTIFY metricsChanged)
    Q_PROPERTY(QQuickItem* content READ content WRITE set_content NOTIFY metricsChanged)
    // What the layout holding the box reads. The box passes them on to its `Layout.*` itself, and only
    // those that differ from a layout's defaults: a box left at them has no attached layout object and
    // no binding.
    Q_PROPERTY(bool fillWidth READ fill_width WRITE set_fill_width NOTIFY layoutHintsChanged)
    Q_PROPERTY(bool fillHeight READ fill_height WRITE set_fill_height NOTIFY layoutHintsChanged)
    Q_PROPERTY(int align READ align WRITE set_align NOTIFY layoutHintsChanged)

public:
    explicit Frame(QQuickItem* parent = nullptr);

    QColor bg() const { return bg_; }
    void set_bg(const QColor& c);
    QColor border_color() const { return border_color_; }
    void set_border_color(const QColor& c);
    int border_width() const { return border_width_; }
    void set_border_width(int w);
    int radius() const { return radius_; }
    void set_radius(int r);
    bool shadow() const { return shadow_; }
    void set_shadow(bool on);
    int pad() const { return pad_; }
    void set_pad(int p);
    int min_width() const { return min_width_; }
    void set_min_width(int w);
    int min_height() const { return min_height_; }
    void set_min_height(int h);
    QQuickItem* content() const { return content_; }
    void set_content(QQuickItem* item);
    bool fill_width() const { return fill_width_; }
    void set_fill_width(bool on);
    bool fill_height() const { return fill_height_; }
    void set_fill_height(bool on);
    int align() const { return align_; }
    void set_align(int a);

Q_SIGNALS:
    void styleChanged();
    void metricsChanged();
    void layoutHintsChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

    // A stock Qt Quick item of the given type ("Rectangle", "Text") made through this item's engine,
    // parented to this item visually and as a QObject.
    // `setup` runs before the item is completed.
    QQuickItem* make_stock(const char* type, const std::function<void(QQuickItem*)>& setup = {});
    // The colours the face shows now; a button changes them with its state.
    virtual QColor face_bg() const { return bg_; }
    virtual QColor face_border() const { return border_color_; }
    // The size of what sits inside the padding.
    virtual QSizeF inner_implicit_size() const;
    virtual void place_inner();

    void restyle();
    void resize_to_content();
    // The smallest size the layout may give the box: `minWidth` and `minHeight`; a button's whole
    // implicit size, so that it never shrinks under its caption.
    virtual QSizeF layout_minimum() const { return {double(min_width_), double(min_height_)}; }
    // Writes one `Layout.*` property of the box, once it is complete (all of them are written then).
    void hint(const char* name, const QVariant& value);
    // The box's attached `Layout` object, made on first use.
    QObject* layout_hints();
    void apply_minimum();
    bool complete() const { return complete_; }

private:
    QColor bg_ = Qt::black;
    QColor border_color_ = Qt::black;
    int border_width_ = 0;
    int radius_ = 0;
    bool shadow_ = false;
    int pad_ = 0;
    int min_width_ = 0;
    int min_height_ = 0;
    bool complete_ = false;
    QPointer<QQuickItem> content_;
    bool fill_width_ = false;
    bool fill_height_ = false;
    QSizeF minimum_written_ {0, 0};
    QPointer<QObject> layout_;  // a layout's own minimum

protected:
    int align_ = Qt::AlignLeft | Qt::AlignTop;

private:
    QQuickItem* shadow_rect_ = nullptr;
    QQuickItem* face_ = nullptr;
    QObject* face_pen_ = nullptr;
};

// A Frame around one caption (a stock Text), centred or at the padding's corner; the caption's line box
// follows `lineBox`, `trimTop` and `tailTrim` as the kit's labels do. Chips are these.
class CaptionFrame : public Frame {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE set_font NOTIFY captionChanged)
    Q_PROPERTY(QColor textColor READ text_color WRITE set_text_color NOTIFY captionChanged)
    Q_PROPERTY(int lineBox READ line_box WRITE set_line_box NOTIFY captionChanged)
    Q_PROPERTY(int trimTop READ trim_top WRITE set_trim_top NOTIFY captionChanged)
    Q_PROPERTY(int tailTrim READ tail_trim WRITE set_tail_trim NOTIFY captionChanged)
    Q_PROPERTY(bool centred MEMBER centred_ NOTIFY captionChanged)

public:
    explicit CaptionFrame(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void set_text(const QString& t);
    QFont font() const { return font_; }
    void set_font(const QFont& f);
    QColor text_color() const { return text_color_; }
    void set_text_color(const QColor& c);
    int line_box() const { return line_box_; }
    void set_line_box(int b);
    int trim_top() const { return trim_top_; }
    void set_trim_top(int t);
    int tail_trim() const { return tail_trim_; }
    void set_tail_trim(int t);
    QQuickItem* caption() const { return caption_; }

Q_SIGNALS:
    void textChanged();
    void captionChanged();

protected:
    void componentComplete() override;
    QSizeF inner_implicit_size() const override;
    void place_inner() override;

private:
    void caption_text();
    void caption_font();
    void caption_color();
    void caption_line_box();
    void caption_trim_top();
    void caption_tail_trim();

    QString text_;
    QFont font_;
    QColor text_color_ = Qt::black;
    int line_box_ = 0;
    int trim_top_ = 0;
    int tail_trim_ = 0;
    bool centred_ = true;
    QQuickItem* caption_ = nullptr;
};

// The manipulation meter: three segments, the first `lit` of them in `litColor`, the others in
// `offColor`, each with a 2-pixel border in `borderColor`, then its caption (the level's name) four
// pixels after them. The segments are drawn as scene-graph rectangles; the caption is read as the meter's words.
class Gauge : public CaptionFrame {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int lit MEMBER lit_ NOTIFY segmentsChanged)
    Q_PROPERTY(QColor litColor MEMBER lit_color_ NOTIFY segmentsChanged)
    Q_PROPERTY(QColor offColor MEMBER off_color_ NOTIFY segmentsChanged)
    // The segments' colours, left to right.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY segmentsChanged)

public:
    static constexpr int SEGMENTS = 3;
    static constexpr int SEGMENT_W = 22;
    static constexpr int SEGMENT_H = 12;
    static constexpr int GAP = 4;

    explicit Gauge(QQuickItem* parent = nullptr);
    QVariantList segments() const;

Q_SIGNALS:
    void segmentsChanged();

protected:
    QSizeF inner_implicit_size() const override;
    void place_inner() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    int lit_ = 0;
    QColor lit_color_ = Qt::white;
    QColor off_color_ = Qt::gray;
};

// A CaptionFrame that is also a control: faces per state (normal, hovered, pressed), a focus ring drawn
// `ringOutset` pixels outside it while it has the active focus, pointer presses and Enter, keypad Enter
// and Space as `activated`.
class ButtonBase : public CaptionFrame {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor hoverBg MEMBER hover_bg_ NOTIFY styleChanged)
    Q_PROPERTY(QColor hoverBorder MEMBER hover_border_ NOTIFY styleChanged)
    Q_PROPERTY(QColor pressedBg MEMBER pressed_bg_ NOTIFY styleChanged)
    Q_PROPERTY(QColor pressedBorder MEMBER pressed_border_ NOTIFY styleChanged)
    Q_PROPERTY(QColor ringColor MEMBER ring_color_ NOTIFY styleChanged)
    Q_PROPERTY(int ringWidth MEMBER ring_width_ NOTIFY styleChanged)
    Q_PROPERTY(int ringOutset MEMBER ring_outset_ NOTIFY styleChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool down READ down NOTIFY downChanged)
    // What a screen reader says: the caption when empty; an option button hands its caption without the
    // mark of the chosen option, which `checked` carries instead.
    Q_PROPERTY(QString accessibleName MEMBER accessible_name_ NOTIFY accessibleNameChanged)
    Q_PROPERTY(bool checkable MEMBER checkable_ NOTIFY checkedChanged)
    Q_PROPERTY(bool checked MEMBER checked_ NOTIFY checkedChanged)

public:
    explicit ButtonBase(QQuickItem* parent = nullptr);

    bool hovered() const { return hovered_; }
    bool down() const { return down_; }
    // The name screen readers say, and whether they say it as given rather than cleaned up as a caption
    // is (key hints, separators, capitals): an answer card's name is already the option's sentence.
    void set_accessible_name(const QString& name, bool as_given);
    bool name_as_given() const { return name_as_given_; }

Q_SIGNALS:
    void hoveredChanged();
    void downChanged();
    void accessibleNameChanged();
    void checkedChanged();
    void activated();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;

    QColor face_bg() const override;
    QColor face_border() const override;
    void place_inner() override;
    QSizeF layout_minimum() const override { return {implicitWidth(), implicitHeight()}; }

private:
    void set_hovered(bool on);
    void set_down(bool on);
    void update_ring();

    QColor hover_bg_ = Qt::magenta;
    QColor hover_border_ = Qt::white;
    QColor pressed_bg_ = Qt::darkYellow;
    QColor pressed_border_ = Qt::black;
    QColor ring_color_ = Qt::white;
    int ring_width_ = 4;
    int ring_outset_ = 6;
    bool hovered_ = false;
    bool down_ = false;
    QString accessible_name_;
    bool name_as_given_ = false;
    bool checkable_ = false;
    bool checked_ = false;
    QQuickItem* ring_ = nullptr;
};

}  // namespace korvane::kit
