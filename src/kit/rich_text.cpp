#include "kit/rich_text.h"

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

QString RichText::plain() const {
    QString out;
    for (const Run& run : runs_)
        if (run.op == Op::Text) out += run.text;
    return out;
}

namespace {

// `line_break` is what a line feed becomes: both formats collapse other white space as HTML does.
void append_escaped(QString& out, const QString& text, QLatin1String line_break = QLatin1String("<br/>")) {
    bool previous_space = true;  // a leading space would collapse too
    for (QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\n': out += line_break; previous_space = true; continue;
        case ' ':
            out += previous_space ? QLatin1String("&nbsp;") : QLatin1String(" ");
            previous_space = true;
            continue;
        default: out += c;
        }
        previous_space = false;
    }
}

}  // namespace

QString RichText::to_qt_html() const {
    QString out;
    int open = 0;
    for (const Run& run : runs_) {
        switch (run.op) {
        case Op::Text: append_escaped(out, run.text); break;
        case Op::PushForeground:
            if (run.opacity >= 1.0) {
                out += QStringLiteral("<span style=\"color:%1\">").arg(run.color.hex());
            } else {
                out += QStringLiteral("<span style=\"color:rgba(%1,%2,%3,%4)\">")
                           .arg(run.color.r).arg(run.color.g).arg(run.color.b)
                           .arg(static_cast<int>(run.opacity * 255.0 + 0.5));
            }
            ++open;
            break;
        case Op::PushBackground:
            out += QStringLiteral("<span style=\"background-color:%1\">").arg(run.color.hex());
            ++open;
            break;
        case Op::PushStrike:
            out += QStringLiteral("<span style=\"text-decoration:line-through\">");
            ++open;
            break;
        case Op::Pop:
            if (open > 0) {
                out += QLatin1String("</span>");
                --open;
            }
            break;
        }
    }
    while (open-- > 0) out += QLatin1String("</span>");
    return out;
}

bool RichText::colours_only() const {
    return std::all_of(runs_.begin(), runs_.end(), [](const Run& run) {
        return run.op == Op::Text || run.op == Op::PushForeground || run.op == Op::Pop;
    });
}

QString RichText::to_styled_text() const {
    QString out;
    int open = 0;
    for (const Run& run : runs_) {
        switch (run.op) {
        case Op::Text: append_escaped(out, run.text, QLatin1String("<br>")); break;
        case Op::PushForeground: {
            // #rrggbb, or #aarrggbb with an opacity
            QString name = run.color.hex();
            if (run.opacity < 1.0) {
                const int alpha = static_cast<int>(std::clamp(run.opacity, 0.0, 1.0) * 255.0 + 0.5);
                name.insert(1, QStringLiteral("%1").arg(alpha, 2, 16, QLatin1Char('0')));
            }
            out += QStringLiteral("<font color=\"%1\">").arg(name);
            ++open;
            break;
        }
        case Op::Pop:
            if (open > 0) {
                out += QLatin1String("</font>");
                --open;
            }
            break;
        default: break;  // not drawn in this format: see `colours_only`
        }
    }
    while (open-- > 0) out += QLatin1String("</font>");
    return out;
}

}  // namespace korvane::kit
