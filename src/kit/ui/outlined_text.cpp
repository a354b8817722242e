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

namespace {

constexpr float FAR = 1e20f;

// Squared distances along one line of samples (Felzenszwalb and Huttenlocher): `f` holds 0 on the glyphs
// and FAR elsewhere, `d` receives each sample's squared distance to the nearest glyph sample.
void distance_1d(const float* f, int n, float* d, int* v, float* z) {
    int k = 0;
    v[0] = 0;
    z[0] = -FAR;
    z[1] = FAR;
    for (int q = 1; q < n; ++q) {
        float s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.0f * q - 2.0f * v[k]);
        while (s <= z[k]) {
            --k;
            s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.0f * q - 2.0f * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = FAR;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        d[q] = float(q - v[k]) * float(q - v[k]) + f[v[k]];
    }
}

// The outline's coverage: the glyphs grown by a disc of radius `r`, its rim antialiased over a pixel.
// Computed from the exact distance of every pixel to the glyphs, in two passes over the image, where
// stamping the glyphs around the disc costs a blit of the whole image per stamp (about πr² of them).
std::vector<quint8> dilated(const QImage& glyphs, int r) {
    const int w = glyphs.width(), h = glyphs.height();
    std::vector<float> dist(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
        for (int x = 0; x < w; ++x) dist[std::size_t(y) * w + x] = qAlpha(line[x]) >= 128 ? 0.0f : FAR;
    }
    const int n = std::max(w, h);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = dist[std::size_t(y) * w + x];
        distance_1d(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) dist[std::size_t(y) * w + x] = d[y];
    }
    std::vector<quint8> out(std::size_t(w) * h);
    const float reach = r + 0.5f;
    for (int y = 0; y < h; ++y) {
        float* row = dist.data() + std::size_t(y) * w;
        distance_1d(row, w, d.data(), v.data(), z.data());
        const auto* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const float rim = std::clamp(reach - std::sqrt(d[x]), 0.0f, 1.0f) * 255.0f;
            out[std::size_t(y) * w + x] = quint8(std::max(float(qAlpha(line[x])), std::round(rim)));
        }
    }
    return out;
}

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
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                .arg(text_, font_.key())
                                .arg(r)
                                .arg(shadow)
                                .arg(color_.rgba())
                                .arg(outline_color_.rgba())
                                .arg(shadow_color_.rgba())
                                .arg(laid_width_)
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
            const std::vector<quint8> rim = r > 0 ? dilated(glyphs, r) : body;
            QImage picture(size + QSize(shadow, shadow), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            // The same layers as a stroke would give, in one pass: the shadow (the outline's coverage
            // `shadow` pixels down and right), the outline over it, the glyphs on top.
            const int w = size.width(), h = size.height();
            const QRgb fill = color_.rgba(), edge = outline_color_.rgba(), cast = shadow_color_.rgba();
            const int pw = picture.width(), ph = picture.height();
            for (int y = 0; y < ph; ++y) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < pw; ++x) {
                    const bool inside = x < w && y < h;
                    const bool cast_in = shadow > 0 && x >= shadow && y >= shadow;
                    const std::size_t at = std::size_t(y) * w + x;
                    const int s = cast_in ? rim[std::size_t(y - shadow) * w + (x - shadow)] : 0;
                    const int o = inside && r > 0 ? rim[at] : 0;
                    const int b = inside ? body[at] : 0;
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
