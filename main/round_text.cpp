/*
 * Turns prompt text into rich text and makes the labels that show it. The two text functions build
 * new strings and create no item, so their result has to be handed on, for instance to
 * `mono_rich`. Nothing here keeps state between calls.
 */
#include "main/round_text.h"

#include "kit/marks.h"
#include "kit/text_scale.h"

#include <QFontMetricsF>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane {

using namespace kit;

// The runs are copied in order with their pushes and pops intact, and only spaces inside text runs
// are replaced.
RichText _art_bbcode(const RichText& text) {
    std::vector<bool> art_line;
    for (const QString& l : text.plain().split(QLatin1Char('\n'))) art_line.push_back(l.contains(QChar(0x2588)));
    RichText out;
    // Counted across runs, since a line can span several of them and a run can hold several lines.
    int line = 0;
    for (const RichText::Run& run : text.runs()) {
        if (run.op != RichText::Op::Text) {
            switch (run.op) {
            case RichText::Op::PushForeground: out.push_foreground(run.color, run.opacity); break;
            case RichText::Op::PushBackground: out.push_background(run.color); break;
            case RichText::Op::PushStrike: out.push_strike(); break;
            default: out.pop(); break;
            }
            continue;
        }
        // Spaces of a line drawn in blocks become invisible blocks, so that the drawing keeps its columns
        // whatever the width of a space; a row of them is one run, not one run each.
        QString pending;
        int blanks = 0;
        // At most one of `pending` and `blanks` is filled when this runs: the first space of a
        // series empties `pending`. "█  █" thus gives "█", one transparent run of two blocks, then
        // "█".
        auto flush = [&] {
            if (!pending.isEmpty()) out.text(pending);
            pending.clear();
            if (blanks > 0) out.push_foreground(C_BLACK, 0.0).text(QString(blanks, QChar(0x2588))).pop();
            blanks = 0;
        };
        for (const QChar c : run.text) {
            const bool art = line < static_cast<int>(art_line.size()) && art_line[static_cast<std::size_t>(line)];
            if (c == QLatin1Char(' ') && art) {
                if (!pending.isEmpty()) {
                    out.text(pending);
                    pending.clear();
                }
                ++blanks;
                continue;
            }
            if (blanks > 0) flush();
            pending += c;
            if (c == QLatin1Char('\n')) ++line;
        }
        // Text left over must go out before the next run's push or pop, or it would take the wrong
        // style.
        flush();
    }
    return out;
}

RichText _hidden_only_bbcode(const QString& text) {
    QString t = text;
    // Both opening marks go together with the closing one, so that none is left unpaired.
    t.remove(QStringLiteral("{{indice}}"));
    t.remove(QStringLiteral("{{leurre}}"));
    t.remove(QStringLiteral("{{/}}"));
    return marks_to_bbcode(t);
}

int card_text_size(RoundType type, int size, double scale) {
    const std::optional<double> cap = card_scale_cap(type);
    if (!cap) return fs(size, scale);
    // With a cap of 1.1, size 20 at scale 1.5 gives 22; a scale under the cap applies unchanged.
    return static_cast<int>(std::round(size * std::min(scale, *cap)));
}

QString option_label(int index) { return QString::number(std::max(0, index) + 1); }

QQuickItem* label_px(const QString& text, int px, Rgb color, QQuickItem* parent) {
    // Cards mostly show sentences of the bank (steps, memories, prompts): their spacing stays as typed.
    return label_in(font_ui(), px, text, color, true, parent, Spacing::Exchange);
}

QQuickItem* mono_rich(const RichText& text, int size, QQuickItem* parent) {
    return rich_in(font_mono(), fs(size), text, C_WHITE, parent);
}

}  // namespace korvane
