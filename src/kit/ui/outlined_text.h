// The title's text: glyph outlines laid out with QTextLayout, stroked with a thick outline and drawn
// over a hard (unblurred) shadow. Qt Quick's own Text has only a 1-pixel outline, hence this item.
//
// Its implicit size holds the outline on every side and the shadow's offset to the right and below, so
// nothing it draws falls outside it. With `wrap`, lines break between words at the item's width.
//
// Laying out is the costly part for a long text, and every size the enclosing layouts try reaches the
// item: the natural width is measured once per text, the lines broken once per width, and the glyphs
// painted from that same layout. `layoutPasses` counts the text layouts made, for the tests.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <QString>

#include <memory>
#include <vector>

class QTextLayout;

namespace korvane::kit {

// The outline's coverage (0–255) of each pixel of a `w` × `h` picture of glyphs given by its alpha, row
// after row: the glyphs (alpha at least half) grown by a disc of radius `r`, its rim antialiased over a
// pixel, never less than the glyphs' own alpha.
std::vector<quint8> outline_coverage(const std::vector<quint8>& alpha, int w, int h, int r);

class OutlinedText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE set_font NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY changed)
    Q_PROPERTY(QColor outlineColor MEMBER outline_color_ NOTIFY changed)
    Q_PROPERTY(int outline MEMBER outline_ NOTIFY changed)
    Q_PROPERTY(QColor shadowColor MEMBER shadow_color_ NOTIFY changed)
    Q_PROPERTY(int shadowOffset MEMBER shadow_offset_ NOTIFY changed)
    Q_PROPERTY(bool wrap MEMBER wrap_ NOTIFY changed)
    Q_PROPERTY(int trimTop MEMBER trim_top_ NOTIFY changed)
    Q_PROPERTY(int trimBottom MEMBER trim_bottom_ NOTIFY changed)
    Q_PROPERTY(int horizontalAlignment MEMBER h_align_ NOTIFY changed)
    Q_PROPERTY(int lineCount READ line_count NOTIFY laidOut)
    Q_PROPERTY(int layoutPasses READ layout_passes NOTIFY laidOut)

public:
    explicit OutlinedText(QQuickItem* parent = nullptr);
    ~OutlinedText() override;

    QString text() const { return text_; }
    void set_text(const QString& t);
    QFont font() const { return font_; }
    void set_font(const QFont& f);
    int line_count() const { return line_count_; }
    int layout_passes() const { return layout_passes_; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();
    void laidOut();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

private:
    // Something that shapes the text changed: the natural width and the lines are measured again.
    void content_changed();
    void relayout();
    // Breaks the text into lines `avail` wide and places them; returns the number of lines.
    int lay_out(QTextLayout& layout, double avail);
    double available_width() const;
    // The glyph runs painted and their bounds, once per layout.
    void measure_glyphs();
    double margin_x() const { return outline_ * 2.0 + shadow_offset_; }

    QString text_;
    QFont font_;
    QColor color_ {Qt::white};
    QColor outline_color_ {Qt::black};
    QColor shadow_color_ {Qt::magenta};
    int outline_ = 4;
    int shadow_offset_ = 3;
    bool wrap_ = true;
    int trim_top_ = 0;
    int trim_bottom_ = 0;
    int h_align_ = Qt::AlignLeft;
    int line_count_ = 0;
    QList<QGlyphRun> runs_;
    QRectF glyph_bounds_;
    QImage picture_;          // what paint() draws, made again when the path or a colour changes
    bool path_dirty_ = true;  // the glyphs are to be measured again
    double natural_w_ = 0;
    bool laying_out_ = false;
    bool content_dirty_ = true;           // the natural width and the lines are to be measured again
    std::unique_ptr<QTextLayout> lines_;  // the text broken at `laid_width_`, painted from
    double laid_width_ = -1;
    int layout_passes_ = 0;
    bool retried_ = false;
};

}  // namespace korvane::kit
