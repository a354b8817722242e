#include "kit/ui/outlined_text.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace korvane::kit {

OutlinedText::OutlinedText(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &OutlinedText::changed, this, &OutlinedText::content_changed);
}

OutlinedText::~OutlinedText() = default;

void OutlinedText::content_changed() {
    content_dirty_ = true;
    relayout();
}

void OutlinedText::set_text(const QString& t) {
    if (t == text_) return;
    text_ = t;
    Q_EMIT changed();
}

void OutlinedText::set_font(const QFont& f) {
    if (f == font_) return;
    font_ = f;
    Q_EMIT changed();
}

void OutlinedText::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
    QQuickPaintedItem::geometryChange(new_geometry, old_geometry);
    if (wrap_ && new_geometry.width() != old_geometry.width()) relayout();
}

void OutlinedText::componentComplete() {
    QQuickPaintedItem::componentComplete();
    relayout();
}

void OutlinedText::relayout() {
    // While the component is being created every initial property write would lay the text out
    // again; one layout when it is complete is enough.
    if (laying_out_ || !isComponentComplete()) return;
    if (!content_dirty_ && lines_ && available_width() == laid_width_) return;  // nothing that shapes it changed
    laying_out_ = true;
    const QFontMetricsF fm(font_);
    const double line_h = std::max(1.0, fm.height() - trim_top_ - trim_bottom_);

    if (content_dirty_) {
        // Natural width: the text on lines broken only at line feeds.
        QTextLayout natural(text_, font_);
        ++layout_passes_;
        natural.beginLayout();
        double natural_w = 0;
        for (QTextLine l = natural.createLine(); l.isValid(); l = natural.createLine()) {
            l.setLineWidth(std::numeric_limits<float>::max() / 4);
            natural_w = std::max(natural_w, l.naturalTextWidth());
        }
        natural.endLayout();
        natural_w_ = natural_w;
        content_dirty_ = false;
    }

    laid_width_ = available_width();
    lines_ = std::make_unique<QTextLayout>(text_, font_);
    const int lines = lay_out(*lines_, laid_width_);
    // The glyph outlines are only needed to paint: they are made then, once per layout.
    path_dirty_ = true;
    line_count_ = lines;
    setImplicitWidth(std::ceil(natural_w_ + margin_x()));
    setImplicitHeight(std::ceil(std::max(1, lines) * line_h + margin_x()));
    laying_out_ = false;
    update();
    Q_EMIT laidOut();
    // Setting the implicit size may have made the layouts above change the width meanwhile; one more
    // layout at most, so that two layouts disagreeing about the width cannot keep it going.
    if (available_width() != laid_width_ && !retried_) {
        retried_ = true;
        relayout();
        retried_ = false;
    }
}

double OutlinedText::available_width() const {
    return (wrap_ && width() > 0) ? std::max(1.0, width() - margin_x()) : natural_w_ + 1;
}

int OutlinedText::lay_out(QTextLayout& layout, double avail) {
    ++layout_passes_;
    const QFontMetricsF fm(font_);
    const double line_h = std::max(1.0, fm.height() - trim_top_ - trim_bottom_);
    const double pad = outline_;
    QTextOption option;
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);  // the glyph runs are read again to paint
    layout.beginLayout();
    double y = pad - trim_top_;
    int lines = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(avail);
        double x = pad;
        const double w = l.naturalTextWidth();
        if (h_align_ & Qt::AlignHCenter) x += std::max(0.0, (avail - w) / 2);
        else if (h_align_ & Qt::AlignRight) x += std::max(0.0, avail - w);
        l.setPosition(QPointF(x, y));
        y += line_h;
        ++lines;
    }
    layout.endLayout();
    return lines;
}

void OutlinedText::measure_glyphs() {
    runs_ = lines_ ? lines_->glyphRuns() : QList<QGlyphRun>();
    QRectF bounds;
    for (const QGlyphRun& run : runs_) bounds |= run.boundingRect();
    glyph_bounds_ = bounds;
    path_dirty_ = false;
}

// Only distances up to r + 0.5 give the rim any coverage, so the exact distance transform is needed in a
// band of r + 1 pixels around the glyphs: per column, the distance to the glyphs in whole pixels (capped
// beyond the band), then per pixel the nearest of those columns within the band, Euclidean. In whole
// numbers throughout, and about a fifth of the work of the transform over the whole picture.
std::vector<quint8> outline_coverage(const std::vector<quint8>& alpha, int w, int h, int r) {
    std::vector<quint8> out(std::size_t(w) * h);
    if (w == 0 || h == 0) return out;
    const int band = std::max(0, r) + 1;
    const int far = band + 1;  // "farther than the band"
    // Every loop below runs along rows over plain arrays, which the compiler turns into vector code.
    // Down then up the columns: the vertical distance to the nearest glyph pixel, at most `far`.
    std::vector<quint8> column(std::size_t(w) * h);
    std::vector<quint8> run(static_cast<std::size_t>(w), static_cast<quint8>(far));
    for (int y = 0; y < h; ++y) {
        const quint8* a = alpha.data() + std::size_t(y) * w;
        quint8* c = column.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            run[x] = a[x] >= 128 ? quint8(0) : quint8(std::min(run[x] + 1, far));
            c[x] = run[x];
        }
    }
    std::fill(run.begin(), run.end(), quint8(far));
    for (int y = h - 1; y >= 0; --y) {
        quint8* c = column.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            run[x] = c[x] == 0 ? quint8(0) : quint8(std::min(run[x] + 1, far));
            c[x] = std::min(c[x], run[x]);
        }
    }
    // The rim's coverage for each squared distance in the band, antialiased over a pixel.
    const float reach = std::max(0, r) + 0.5f;
    const int none = band * band;  // from this squared distance on, no coverage
    std::vector<quint8> rim(std::size_t(none) + 1, 0);
    for (int d2 = 0; d2 < none; ++d2)
        rim[std::size_t(d2)] = quint8(std::round(std::clamp(reach - std::sqrt(float(d2)), 0.0f, 1.0f) * 255.0f));
    // Along each row, the nearest column within the band: squared distances in 16 bits, `none` for
    // anything beyond, so that the minimum never needs a test.
    std::vector<qint16> square(static_cast<std::size_t>(w)), best(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const quint8* c = column.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) square[x] = qint16(c[x] >= far ? none : std::min(none, c[x] * c[x]));
        std::copy(square.begin(), square.end(), best.begin());
        for (int dx = 1; dx < band; ++dx) {
            const qint16 dx2 = qint16(dx * dx);
            for (int x = 0; x + dx < w; ++x) best[x] = std::min<qint16>(best[x], qint16(square[x + dx] + dx2));
            for (int x = dx; x < w; ++x) best[x] = std::min<qint16>(best[x], qint16(square[x - dx] + dx2));
        }
        const quint8* a = alpha.data() + std::size_t(y) * w;
        quint8* o = out.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) o[x] = std::max(a[x], rim[std::size_t(std::min<int>(best[x], none))]);
    }
    return out;
}

namespace {

// One premultiplied pixel of `color` at coverage `cov` (0–255) drawn over `below`.
inline QRgb over(QRgb below, QRgb color, int cov) {
    const int a = cov * qAlpha(color) / 255;
    if (a == 0) return below;
    const int keep = 255 - a;
    return qRgba((qRed(color) * a + qRed(below) * keep) / 255, (qGreen(color) * a + qGreen(below) * keep) / 255,
                 (qBlue(color) * a + qBlue(below) * keep) / 255, a + qAlpha(below) * keep / 255);
}

// Outlined titles already drawn, by everything that shapes their picture: the intro's come back each time
// the player returns to it.
QCache<QString, QImage>& pictures() {
    static QCache<QString, QImage> cache(24);
    return cache;
}

}  // namespace

// Stroking glyph outlines with a wide round pen is the slowest thing the software rasteriser does on
// our screens. The outline is a dilation of the glyphs by a disc: it is computed from each pixel's
// distance to the glyphs, and the picture (shadow, outline, glyphs) kept for the next time this title is
// drawn the same way.
void OutlinedText::paint(QPainter* painter) {
    if (path_dirty_) {
        measure_glyphs();
        picture_ = QImage();
    }
    const QRectF bounds = glyph_bounds_;
    if (bounds.isEmpty()) return;
    const int r = std::max(0, outline_);
    const QPoint origin(static_cast<int>(std::floor(bounds.left())) - r - 1, static_cast<int>(std::floor(bounds.top())) - r - 1);
    if (picture_.isNull()) {
        const int shadow = shadow_color_.alpha() > 0 ? std::max(0, shadow_offset_) : 0;
        // The lines as they were broken and placed, rather than the width they were broken at: a title
        // whose width changes without changing its lines (a window being resized) keeps its picture.
        QString lines;
        for (int i = 0; lines_ && i < lines_->lineCount(); ++i) {
            const QTextLine l = lines_->lineAt(i);
            lines += QStringLiteral("%1+%2@%3,%4;").arg(l.textStart()).arg(l.textLength()).arg(l.x()).arg(l.y());
        }
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                .arg(text_, font_.key())
                                .arg(r)
                                .arg(shadow)
                                .arg(color_.rgba())
                                .arg(outline_color_.rgba())
                                .arg(shadow_color_.rgba())
                                .arg(lines)
                                .arg(QStringLiteral("%1,%2").arg(bounds.left()).arg(bounds.top()));
        if (const QImage* known = pictures().object(key)) {
            picture_ = *known;
        } else {
            const QSize size(static_cast<int>(std::ceil(bounds.width())) + 2 * r + 3,
                             static_cast<int>(std::ceil(bounds.height())) + 2 * r + 3);
            QImage glyphs(size, QImage::Format_ARGB32_Premultiplied);
            glyphs.fill(Qt::transparent);
            {
                QPainter p(&glyphs);
                // The glyphs as the font rasterises them, from its glyph cache: filling their outlines
                // as one path costs several times more for the same coverage.
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::black);
                p.translate(-origin);
                for (const QGlyphRun& run : runs_) p.drawGlyphRun(QPointF(0, 0), run);
            }
            std::vector<quint8> body(std::size_t(size.width()) * size.height());
            for (int y = 0; y < size.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
                for (int x = 0; x < size.width(); ++x) body[std::size_t(y) * size.width() + x] = quint8(qAlpha(line[x]));
            }
            const std::vector<quint8> rim = r > 0 ? outline_coverage(body, size.width(), size.height(), r) : body;
            QImage picture(size + QSize(shadow, shadow), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            // The same layers as a stroke would give, in one pass: the shadow (the outline's coverage
            // `shadow` pixels down and right), the outline over it, the glyphs on top.
            const int w = size.width(), h = size.height();
            const QRgb fill = color_.rgba(), edge = outline_color_.rgba(), cast = shadow_color_.rgba();
            // Most pixels are the glyphs' or the outline's solid colour, which covers all below it.
            const bool solid_fill = qAlpha(fill) == 255, solid_edge = qAlpha(edge) == 255;
            const int pw = picture.width(), ph = picture.height();
            for (int y = 0; y < ph; ++y) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                const bool row_inside = y < h;
                const quint8* body_row = row_inside ? body.data() + std::size_t(y) * w : nullptr;
                const quint8* rim_row = row_inside && r > 0 ? rim.data() + std::size_t(y) * w : nullptr;
                const quint8* cast_row = shadow > 0 && y >= shadow ? rim.data() + std::size_t(y - shadow) * w : nullptr;
                for (int x = 0; x < pw; ++x) {
                    const bool inside = row_inside && x < w;
                    const int b = inside ? body_row[x] : 0;
                    if (b == 255 && solid_fill) {
                        line[x] = fill;
                        continue;
                    }
                    const int o = inside && rim_row ? rim_row[x] : 0;
                    if (b == 0 && o == 255 && solid_edge) {
                        line[x] = edge;
                        continue;
                    }
                    const int s = cast_row && x >= shadow ? cast_row[x - shadow] : 0;
                    if ((s | o | b) == 0) continue;
                    QRgb px = 0;
                    if (s) px = over(px, cast, s);
                    if (o) px = over(px, edge, o);
                    if (b) px = over(px, fill, b);
                    line[x] = px;
                }
            }
            picture_ = picture;
            pictures().insert(key, new QImage(picture), 1);
        }
    }
    painter->drawImage(origin, picture_);
}

}  // namespace korvane::kit
