// Rich text as a value: literal text plus nested style runs (foreground with opacity, background,
// strike-through). Pieces concatenate; rendering to Qt's rich-text markup escapes every literal, so no
// text from the bank or from a reply can ever turn into markup.
#pragma once

#include "kit/palette.h"
#include "common/typography.h"

#include <QString>

#include <functional>
#include <vector>

namespace korvane::kit {

class RichText {
public:
    enum class Op { Text, PushForeground, PushBackground, PushStrike, Pop };
    struct Run {
        Op op = Op::Text;
        QString text;                      // Op::Text
        Rgb color;                         // Op::PushForeground, Op::PushBackground
        double opacity = 1.0;              // Op::PushForeground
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
    // The same runs with each literal changed by `change`, one literal at a time; styles keep their bounds.
    RichText mapped(const std::function<QString(const QString&)>& change) const;

    // The text in Qt Quick's styled-text format, which lays out like a plain text: what it draws and where.
    struct Styled {
        // A highlight band over drawn characters: the format has no background, so the kit draws these.
        struct Band {
            int start = 0, length = 0;
            Rgb color;
            friend bool operator==(const Band&, const Band&) = default;
        };
        // A stretch of drawn characters under one style, split where the format's parser splits it.
        struct Span {
            int start = 0, length = 0;
            bool coloured = false;
            Rgb color;
            double opacity = 1.0;
            bool strike = false;
            friend bool operator==(const Span&, const Span&) = default;
        };
        QString markup;
        // The characters the format lays out: white space collapsed as its parser collapses it, line
        // feeds as line separators.
        QString drawn;
        std::vector<Band> bands;
        std::vector<Span> spans;
    };
    // Runs left open are closed at the end; a pop with no open run is ignored. Line feeds become line
    // breaks, runs of spaces keep their width, and no-break spaces, which the format's parser would take
    // for breakable ones, are written as entities.
    Styled to_styled() const;

    friend bool operator==(const RichText&, const RichText&) = default;

private:
    std::vector<Run> runs_;
};

}  // namespace korvane::kit
