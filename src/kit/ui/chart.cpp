#include "kit/ui/chart.h"

#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace korvane::kit {

namespace {

// Room left around the drawing, so that the dots and the guides' ends are never cut.
constexpr double INSET = 8.0;

double clamped(double v, double lo, double hi) { return std::clamp(std::isfinite(v) ? v : 0.0, lo, hi); }

// A rectangle of the layout's width holding the painted chart, at a height that grows with the text.
QQuickItem* holder_of(ChartItem* chart, int height, QQuickItem* parent) {
    const int h = static_cast<int>(std::lround(height * std::max(1.0, text_scale())));
    QQuickItem* box = rect(C_BLACK, 40, h, parent);
    fill_width(box);
    minimum_height(box, h);
    chart->setParentItem(box);
    chart->setParent(box);
    fill(chart, box);
    decorative(box);
    return box;
}

// The middle of column `i` of `n` across the width `w`.
double column_x(int i, int n, double w) {
    const double inner = std::max(1.0, w - 2 * INSET);
    return INSET + inner * (i + 0.5) / std::max(1, n);
}

}  // namespace

ChartItem::ChartItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ChartItem::paint(QPainter* p) {
    const double w = width();
    const double h = height();
    if (kind == Kind::Share) {
        if (w <= 0 || h <= 0) return;
        const double share = series.empty() || series.front().values.empty() || !series.front().values.front()
                                 ? 0.0
                                 : clamped(*series.front().values.front(), 0.0, 1.0);
        p->fillRect(QRectF(0, 0, w, h), qcolor(C_OFF));
        if (share > 0) p->fillRect(QRectF(0, 0, w * share, h), qcolor(series.front().color));
        return;
    }
    if (w <= 2 * INSET || h <= 2 * INSET) return;
    p->setRenderHint(QPainter::Antialiasing, true);
    const double top = INSET, bottom = h - INSET;
    auto y_of = [&](double share) { return bottom - (bottom - top) * share; };

    // Guides: 0, ½ and 1 for shares; the middle line, and the two ends faintly, for signed values.
    QPen guide(qcolor(C_OFF), 1.0);
    p->setPen(guide);
    for (double g : {0.0, 0.5, 1.0}) p->drawLine(QPointF(INSET, y_of(g)), QPointF(w - INSET, y_of(g)));
    if (kind == Kind::SignedBars) {
        p->setPen(QPen(qcolor(C_DIM), 1.5));
        p->drawLine(QPointF(INSET, y_of(0.5)), QPointF(w - INSET, y_of(0.5)));
    }

    if (kind == Kind::SignedBars) {
        if (series.empty()) return;
        const auto& values = series.front().values;
        const int n = static_cast<int>(values.size());
        const double slot = (w - 2 * INSET) / std::max(1, n);
        const double bar = std::clamp(slot * 0.6, 2.0, 36.0);
        for (int i = 0; i < n; ++i) {
            if (!values[static_cast<std::size_t>(i)]) continue;
            const double v = clamped(*values[static_cast<std::size_t>(i)], -1.0, 1.0);
            const double x = column_x(i, n, w) - bar / 2;
            const double y0 = y_of(0.5), y1 = y_of(0.5 + v / 2);
            // A balanced week still shows, as a thin mark on the middle line.
            QRectF r(x, std::min(y0, y1), bar, std::max(2.0, std::abs(y1 - y0)));
            if (std::abs(y1 - y0) < 2.0) r.moveTop(y0 - 1.0);
            p->fillRect(r, qcolor(v >= 0 ? series.front().color : below));
        }
        return;
    }

    for (const ChartSeries& s : series) {
        const int n = static_cast<int>(s.values.size());
        QPen pen(qcolor(s.color), 3.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        if (s.squares) pen.setDashPattern({2.5, 2.0});
        QPainterPath path;
        bool open = false;
        for (int i = 0; i < n; ++i) {
            const auto& v = s.values[static_cast<std::size_t>(i)];
            if (!v) {
                open = false;
                continue;
            }
            const QPointF pt(column_x(i, n, w), y_of(clamped(*v, 0.0, 1.0)));
            if (open) path.lineTo(pt);
            else path.moveTo(pt);
            open = true;
        }
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawPath(path);
        p->setPen(Qt::NoPen);
        p->setBrush(qcolor(s.color));
        const double dot = n > 40 ? 2.5 : 4.5;
        for (int i = 0; i < n; ++i) {
            const auto& v = s.values[static_cast<std::size_t>(i)];
            if (!v) continue;
            const QPointF c(column_x(i, n, w), y_of(clamped(*v, 0.0, 1.0)));
            if (s.squares) p->drawRect(QRectF(c.x() - dot, c.y() - dot, 2 * dot, 2 * dot));
            else p->drawEllipse(c, dot, dot);
        }
    }
}

QQuickItem* line_chart(const std::vector<ChartSeries>& series, int height, QQuickItem* parent) {
    auto* chart = new ChartItem;
    chart->kind = ChartItem::Kind::Lines;
    chart->series = series;
    return holder_of(chart, height, parent);
}

QQuickItem* signed_bars(const std::vector<std::optional<double>>& values, Rgb above, Rgb below, int height, QQuickItem* parent) {
    auto* chart = new ChartItem;
    chart->kind = ChartItem::Kind::SignedBars;
    chart->series = {{above, values}};
    chart->below = below;
    return holder_of(chart, height, parent);
}

QQuickItem* share_bar(double share, Rgb color, int height, QQuickItem* parent) {
    auto* chart = new ChartItem;
    chart->kind = ChartItem::Kind::Share;
    chart->series = {{color, {share}}};
    return holder_of(chart, height, parent);
}

}  // namespace korvane::kit
