#include "kit/rich_text.h"

#include <cmath>
#include <algorithm>

namespace korvane::kit {

RichText& RichText::text(const QString& literal, Spacing spacing) {
    if (literal.isEmpty()) return *this;
    if (!runs_.empty() && runs_.back().op == Op::Text && runs_.back().spacing == spacing) {
        runs_.back().text += literal;  // adjacent literals merge, so equal texts compare equal
    } else {
        runs_.push_back({Op::Text, literal, {}, 1.0, spacing});
    }
    return *this;
}

RichText& RichText::push_foreground(Rgb color, double opacity) {
    runs_.push_back({Op::PushForeground, {}, color, opacity});
    return *this;
}

RichText& RichText::push_background(Rgb color) {
    runs_.push_back({Op::PushBackground, {}, color, 1.0});
    return *this;
}

RichText& RichText::push_strike() {
    runs_.push_back({Op::PushStrike, {}, {}, 1.0});
    return *this;
}

RichText& RichText::pop() {
    runs_.push_back({Op::Pop, {}, {}, 1.0});
    return *this;
}

RichText RichText::colored(const QString& literal, Rgb color, double opacity) {
    RichText r;
    r.push_foreground(color, opacity).text(literal).pop();
    return r;
}

RichText& RichText::operator+=(const RichText& other) {
    for (const Run& run : other.runs_) {
        if (run.op == Op::Text) {
            text(run.text, run.spacing);
        } else {
            runs_.push_back(run);
        }
    }
    return *this;
}

RichText RichText::exchange(const QString& literal) {
    RichText r;
    r.text(literal, Spacing::Exchange);
    return r;
}

RichText RichText::typeset() const {
    std::vector<TypesetPiece> pieces;
    for (const Run& run : runs_)
        if (run.op == Op::Text) pieces.push_back({run.text, run.spacing});
    const std::vector<QString> shown = korvane::typeset(pieces);
    RichText out = *this;
    std::size_t k = 0;
    for (Run& run : out.runs_)
        if (run.op == Op::Text) run.text = shown[k++];
    return out;
}

RichText RichText::mapped(const std::function<QString(const QString&)>& change) const {
    RichText out = *this;
    for (Run& run : out.runs_)
        if (run.op == Op::Text) run.text = change(run.text);
    return out;
}

QString RichText::plain() const {
    QString out;
    for (const Run& run : runs_)
        if (run.op == Op::Text) out += run.text;
    return out;
}

namespace {

// Writes the styled-text markup and, beside it, what the format's parser will make of it: the drawn
// characters and where its style runs begin and end. The parser drops white space at the start, after a
// line break and at the very end, keeps one space of any run of white space, and lets a space before a tag
// into the text at the tag; an entity is a character like any other. Only what this writer emits is
// modelled.
class StyledWriter {
public:
    using Styled = RichText::Styled;

    void character(QChar c) {
        switch (c.unicode()) {
        case '<': put(u'<', "&lt;"); break;
        case '>': put(u'>', "&gt;"); break;
        case '&': put(u'&', "&amp;"); break;
        case '"': put(u'"', "&quot;"); break;
        case '\n':
            tag_start();
            out_.markup += QLatin1String("<br>");
            out_.drawn += QChar(QChar::LineSeparator);
            has_space_ = true;
            previous_space_ = true;
            return;
        case NO_BREAK_SPACE:
        case NARROW_NO_BREAK_SPACE:
            // The parser turns every kind of space into a breakable one; its entity alone holds, at the
            // width of a plain space.
            put(QChar(NO_BREAK_SPACE), "&nbsp;");
            return;
        default:
            if (c.isSpace()) {
                if (previous_space_) {
                    put(QChar(NO_BREAK_SPACE), "&nbsp;");  // a run of spaces keeps its width
                } else {
                    out_.markup += u' ';
                    prepend_space_ = !has_space_;
                }
                previous_space_ = true;
                return;
            }
            put(c, nullptr);
        }
        previous_space_ = false;
    }

    void open(const RichText::Run& run) {
        Open o {run.op, {}};
        o.style = styles_.empty() ? Styled::Span {} : styles_.back().style;
        switch (run.op) {
        case RichText::Op::PushForeground: {
            // #rrggbb, or #aarrggbb with an opacity
            QString name = run.color.hex();
            if (run.opacity < 1.0) {
                const int alpha = static_cast<int>(std::lround(std::clamp(run.opacity, 0.0, 1.0) * 255.0));
                name.insert(1, QStringLiteral("%1").arg(alpha, 2, 16, QLatin1Char('0')));
            }
            tag(QStringLiteral("<font color=\"%1\">").arg(name));
            o.style.coloured = true;
            o.style.color = run.color;
            o.style.opacity = std::clamp(run.opacity, 0.0, 1.0);
            break;
        }
        case RichText::Op::PushStrike:
            tag(QStringLiteral("<s>"));
            o.style.strike = true;
            break;
        case RichText::Op::PushBackground:
            // No tag: the band starts where the next character will be drawn.
            o.band = static_cast<int>(out_.bands.size());
            out_.bands.push_back({pending_position(), 0, run.color});
            break;
        default: return;
        }
        styles_.push_back(o);
    }

    void close() {
        if (styles_.empty()) return;  // a pop with no open run
        const Open& o = styles_.back();
        if (o.op == RichText::Op::PushBackground) {
            Styled::Band& band = out_.bands[static_cast<std::size_t>(o.band)];
            band.length = pending_position() - band.start;
        } else {
            // The closing tag ends the run drawn in this style: it is still the innermost one.
            tag(o.op == RichText::Op::PushStrike ? QStringLiteral("</s>") : QStringLiteral("</font>"));
        }
        styles_.pop_back();
    }

    Styled finish() {
        while (!styles_.empty()) close();
        end_span();
        // A band whose characters were never drawn (white space at the very end) ends at the text's end.
        for (Styled::Band& band : out_.bands) {
            const int end = std::min(band.start + band.length, static_cast<int>(out_.drawn.size()));
            band.start = std::min(band.start, end);
            band.length = end - band.start;
        }
        std::erase_if(out_.bands, [](const Styled::Band& b) { return b.length <= 0; });
        return std::move(out_);
    }

private:
    struct Open {
        RichText::Op op;
        Styled::Span style;  // the style inside this run, the outer ones included
        int band = -1;
    };

    // A character the parser draws as it is (or from an entity): a space waiting before it comes first.
    void put(QChar drawn, const char* entity) {
        if (entity) out_.markup += QLatin1String(entity);
        else out_.markup += drawn;
        if (prepend_space_) out_.drawn += u' ';
        prepend_space_ = false;
        has_space_ = false;
        out_.drawn += drawn;
        previous_space_ = false;
    }

    // Where the next drawn character will go.
    int pending_position() const { return static_cast<int>(out_.drawn.size()) + (prepend_space_ ? 1 : 0); }

    // At a tag's "<" the parser lets a waiting space in, before the style changes.
    void tag_start() {
        if (prepend_space_) {
            out_.drawn += u' ';
            prepend_space_ = false;
            has_space_ = true;
        }
    }

    void tag(const QString& markup) {
        tag_start();
        end_span();
        out_.markup += markup;
    }

    // The parser ends a style run at every tag that changes the style, if a tag is open: every tag sets a
    // colour or a strike-through, which the runs inside it inherit, bands included.
    void end_span() {
        const int end = static_cast<int>(out_.drawn.size());
        const Styled::Span* style = styles_.empty() ? nullptr : &styles_.back().style;
        if (end > span_start_ && style && (style->coloured || style->strike)) {
            Styled::Span span = *style;
            span.start = span_start_;
            span.length = end - span_start_;
            out_.spans.push_back(span);
        }
        span_start_ = end;
    }

    Styled out_;
    std::vector<Open> styles_;  // every run open, bands included, innermost last
    int span_start_ = 0;
    bool has_space_ = true;       // the parser's: nothing drawn yet, or a break or space drawn last
    bool prepend_space_ = false;  // a space the parser holds until the next character or tag
    bool previous_space_ = true;  // ours: the last character written was white space or a line feed
};

}  // namespace

RichText::Styled RichText::to_styled() const {
    StyledWriter w;
    for (const Run& run : runs_) {
        if (run.op == Op::Text) {
            for (QChar c : run.text) w.character(c);
        } else if (run.op == Op::Pop) {
            w.close();
        } else {
            w.open(run);
        }
    }
    return w.finish();
}

}  // namespace korvane::kit
