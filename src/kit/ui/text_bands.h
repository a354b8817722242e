// The highlight bands of a label in Qt Quick's styled-text format, which draws colours and strike-through
// but no background. A text document would draw them, at many times the cost of laying out a label: the
// document is laid out again for every width, font and option the label passes on, and a screen switch
// passes on many. The bands are laid out here instead, with the label's own font, width, alignment and
// wrapping, on the very characters and style runs its format draws, once per width the label ends up at
// before a frame.
//
// The item is a child of its label, drawn under the label's glyphs and over what lies behind the label.
#pragma once

#include "kit/rich_text.h"

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QRectF>
#include <QTextLayout>

#include <vector>

namespace korvane::kit {

class TextBands : public QQuickItem {
    Q_OBJECT

public:
    // `label` is a Text in styled-text format showing `styled.markup`.
    TextBands(QQuickItem* label, const RichText::Styled& styled);

    struct Rect {
        QRectF rect;
        QColor color;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    // The bands at the label's width, in its coordinates: one rectangle per band and line.
    const std::vector<Rect>& rects() const { return rects_; }
    // The lines the bands were laid out on, to compare with the label's own.
    int line_count() const { return line_count_; }
    // The widest of those lines, as the label measures its content.
    double natural_width() const { return natural_width_; }

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private Q_SLOTS:
    void label_changed();
    // The label shows another text: these bands no longer belong to it.
    void label_text_changed();

private:
    void follow(const char* name, const char* slot);

    // What the bands were last laid out for.
    struct LaidOut {
        QFont font;
        int wrap = -1, align = -1;
        double left = 0, top = 0, line_width = -1;
        std::size_t bands = 0;
        friend bool operator==(const LaidOut&, const LaidOut&) = default;
    };

    QQuickItem* label_;
    QTextLayout layout_;
    LaidOut laid_out_;
    std::vector<RichText::Styled::Band> bands_;
    std::vector<Rect> rects_;
    int line_count_ = 0;
    double natural_width_ = 0;
    bool nodes_stale_ = true;
};

}  // namespace korvane::kit
