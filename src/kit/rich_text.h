// Rich text as a value: literal text plus nested style runs (foreground with opacity, background,
// strike-through). Pieces concatenate; rendering to Qt's rich-text markup escapes every literal, so no
// text from the bank or from a reply can ever turn into markup.
#pragma once

#include "kit/palette.h"
#include "common/typography.h"

#include <QString>

#include <vector>

namespace korvane::kit {

class RichText {
public:
    enum class Op { Text, PushForeground, PushBackground, PushStrike, Pop };
    struct Run {
        Op op = Op::Text;
        QString text;          // Op::Text
        Rgb color;             // Op::PushForeground, Op::PushBackground
        double opacity = 1.0;  // Op::PushForeground
        Spacing spacing = Spacing::Prose;  // Op::Text: how French typesetting treats it
        friend bool operator==(const Run&, const Run&) = default;
    };

    RichText() = default;
    // A literal piece.
    explicit RichText(const QString& literal) { text(literal); }

    // A literal piece; adjacent literals of the same spacing merge.
    RichText& text(const QString& literal, Spacing spacing = Spacing::Prose);
    RichText& push_foreground(Rgb color, double opacity = 1.0);
    RichText& push_background(Rgb color);
    RichText& push_strike();
    RichText& pop();

    // Convenience: the literal wrapped in one foreground run.
    static RichText colored(const QString& literal, Rgb color, double opacity = 1.0);
    // A literal of an exchange (a prompt or a reply), whose spacing French typesetting keeps as typed.
    static RichText exchange(const QString& literal);

    RichText& operator+=(const RichText& other);
    friend RichText operator+(RichText a, const RichText& b) { return a += b; }

    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return runs_.empty(); }
    // The characters a reader sees, without any style.
    QString plain() const;
    // The same runs with French no-break spaces, each literal typeset by its spacing, the text read across
    // runs; styles keep their bounds.
    RichText typeset() const;

    // Qt rich-text markup. Runs left open are closed at the end; a pop with no open run is ignored.
    // Line feeds become line breaks and runs of spaces keep their width.
    QString to_qt_html() const;
    // Whether the only styles are foreground colours, which Qt Quick's lighter styled-text format draws.
    bool colours_only() const;
    // The same text in that format (the runs' colours as font tags): only for `colours_only` texts.
    QString to_styled_text() const;

    friend bool operator==(const RichText&, const RichText&) = default;

private:
    std::vector<Run> runs_;
};

}  // namespace korvane::kit
