// Charts drawn by the kit: shares week after week as lines, signed values as bars either side of a
// middle line, and one share as a bar. Each is a painted item inside a kit rectangle that takes the
// width its layout gives it, at a height that follows the text size.
//
// A chart draws no words: the screen writes its legend and its text equivalent with the kit's labels
// beside it, which follow the text size and which screen readers read. The chart itself is decorative
// to them.
#pragma once

#include "kit/palette.h"

#include <QQuickPaintedItem>

#include <optional>
#include <vector>

class QQuickItem;

namespace korvane::kit {

// One line of a line chart: a value from 0 to 1 per column, none where there is nothing to draw (the
// line breaks there).
struct ChartSeries {
    Rgb color;
    std::vector<std::optional<double>> values;
    // Its points as squares rather than discs, and its line dashed: two series stay apart where they
    // meet, and for a player who tells the colours apart badly.
    bool squares = false;
};

// Shares (0 to 1) per column, one line each, over guides at 0, ½ and 1.
QQuickItem* line_chart(const std::vector<ChartSeries>& series, int height, QQuickItem* parent);
// Signed values (−1 to 1) per column as bars from the middle line: `above` for positive values,
// `below` for negative ones; none for a column with nothing to draw.
QQuickItem* signed_bars(const std::vector<std::optional<double>>& values, Rgb above, Rgb below, int height, QQuickItem* parent);
// One share (0 to 1) as a bar over its track.
QQuickItem* share_bar(double share, Rgb color, int height, QQuickItem* parent);

class ChartItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    enum class Kind { Lines, SignedBars, Share };

    explicit ChartItem(QQuickItem* parent = nullptr);

    Kind kind = Kind::Lines;
    std::vector<ChartSeries> series;  // Lines: every series; SignedBars and Share: the first
    Rgb below = C_CYAN;               // SignedBars: the colour of negative values

    void paint(QPainter* painter) override;
};

}  // namespace korvane::kit
