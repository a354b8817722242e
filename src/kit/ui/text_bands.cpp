#include "kit/ui/text_bands.h"

#include "kit/ui/kit.h"

#include <QMetaProperty>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QTextCharFormat>

#include <algorithm>
#include <cfloat>

namespace korvane::kit {

namespace {

// The style runs as the format gives them to its text layout: the layout shapes each run apart, so the
// same runs give the same advances and the same line breaks.
QList<QTextLayout::FormatRange> formats_of(const std::vector<RichText::Styled::Span>& spans) {
    QList<QTextLayout::FormatRange> out;
    out.reserve(static_cast<qsizetype>(spans.size()));
    for (const RichText::Styled::Span& s : spans) {
        QTextLayout::FormatRange r;
        r.start = s.start;
        r.length = s.length;
        if (s.coloured) r.format.setForeground(qcolor(s.color, s.opacity));
        if (s.strike) r.format.setFontStrikeOut(true);
        out.push_back(r);
    }
    return out;
}

}  // namespace

TextBands::TextBands(QQuickItem* label, const RichText::Styled& styled) : QQuickItem(label), label_(label), bands_(styled.bands) {
    setFlag(ItemHasContents, true);
    setZ(-1);                       // under the label's glyphs
    layout_.setCacheEnabled(true);  // shaped once; a new width only breaks the lines again
    layout_.setText(styled.drawn);  // in the label's font, set when laid out
    layout_.setFormats(formats_of(styled.spans));
    connect(label, &QQuickItem::widthChanged, this, &TextBands::label_changed);
    for (const char* name : {"font", "wrapMode", "horizontalAlignment", "leftPadding", "rightPadding", "topPadding"})
        follow(name, "label_changed()");
    follow("text", "label_text_changed()");
    polish();
}

// A change of the label's property `name` calls `slot`.
void TextBands::follow(const char* name, const char* slot) {
    const QMetaObject* meta = label_->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    if (!property.hasNotifySignal()) return;
    const int method = metaObject()->indexOfSlot(slot);
    QMetaObject::connect(label_, property.notifySignalIndex(), this, method);
}

void TextBands::label_changed() { polish(); }

void TextBands::label_text_changed() {
    bands_.clear();
    polish();
}

void TextBands::updatePolish() {
    const QFont font = label_->property("font").value<QFont>();
    const int wrap = label_->property("wrapMode").toInt();
    const int align = label_->property("horizontalAlignment").toInt();
    const double left = label_->property("leftPadding").toDouble();
    const double top = label_->property("topPadding").toDouble();
    const double width = label_->width() - left - label_->property("rightPadding").toDouble();
    // The label breaks its lines at its width once it has one, and not before.
    const double line_width = label_->width() > 0 ? width : double(FLT_MAX);
    const LaidOut now {font, wrap, align, left, top, line_width, bands_.size()};
    if (now == laid_out_) return;  // asked again, nothing changed
    laid_out_ = now;
    if (layout_.font() != font) layout_.setFont(font);
    // As the label's layout: its wrapping, its alignment, design metrics (its Qt rendering).
    QTextOption option;
    option.setWrapMode(static_cast<QTextOption::WrapMode>(wrap));
    option.setAlignment(static_cast<Qt::Alignment>(align));
    option.setUseDesignMetrics(true);
    layout_.setTextOption(option);
    std::vector<Rect> rects;
    layout_.beginLayout();
    double y = 0;
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(line_width);
        line.setPosition({0, y});
        y += line.height();
    }
    layout_.endLayout();
    line_count_ = layout_.lineCount();
    natural_width_ = 0;
    for (int i = 0; i < line_count_; ++i) natural_width_ = std::max(natural_width_, layout_.lineAt(i).naturalTextRect().right());
    for (const RichText::Styled::Band& band : bands_) {
        const int band_end = band.start + band.length;
        for (int i = 0; i < layout_.lineCount(); ++i) {
            const QTextLine line = layout_.lineAt(i);
            const int from = std::max(band.start, line.textStart());
            const int to = std::min(band_end, line.textStart() + line.textLength());
            if (from >= to) continue;
            const double x1 = line.cursorToX(from);
            const double x2 = line.cursorToX(to);
            if (x2 <= x1) continue;
            rects.push_back({QRectF(left + x1, top + line.y(), x2 - x1, line.height()), qcolor(band.color)});
        }
    }
    if (rects == rects_) return;
    rects_ = std::move(rects);
    nodes_stale_ = true;
    update();
}

QSGNode* TextBands::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (rects_.empty()) {
        delete old;
        return nullptr;
    }
    QSGNode* root = old ? old : new QSGNode;
    if (!nodes_stale_) return root;
    nodes_stale_ = false;
    int count = 0;
    for (QSGNode* child = root->firstChild(); child; child = child->nextSibling()) ++count;
    while (count < static_cast<int>(rects_.size())) {
        root->appendChildNode(window()->createRectangleNode());
        ++count;
    }
    while (count > static_cast<int>(rects_.size())) {
        QSGNode* last = root->lastChild();
        root->removeChildNode(last);
        delete last;
        --count;
    }
    QSGNode* child = root->firstChild();
    for (const Rect& r : rects_) {
        auto* node = static_cast<QSGRectangleNode*>(child);
        node->setRect(r.rect);
        node->setColor(r.color);
        child = child->nextSibling();
    }
    return root;
}

}  // namespace korvane::kit
