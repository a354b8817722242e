// French typesetting of the texts the game shows: the space that French puts before « ; : ! ? » and after
// « « » is a no-break one, so that a line never starts with a lone mark. Narrow no-break spaces (U+202F)
// before ; ! ? » and after «, a full no-break space (U+00A0) before :, as French printers do.
//
// The spaces beside a number are no-break ones too: inside its digits ("2 340", narrow) and before its
// unit ("340 €", "41,5 M€", "9 h"). Only spaces already there change, in prose as in exchanges.
//
// Three kinds of text are treated differently:
// - Prose (interface texts and explanations, written by us): spaces already there become no-break ones,
//   and a missing one is added.
// - Exchange (prompts and replies of the bank): only the spaces already there become no-break ones, so
//   what the writer typed stays as typed, character for character.
// - Verbatim: left alone. Inline code (`…`), fenced code (``` … ```) and the verbatim texts registered
//   with `set_verbatim` (a scenario's secrets) are verbatim inside any other kind too.
//
// Texts given in pieces are typeset as one text, and each piece keeps its bounds: a converted space stays
// in its piece, and an added space goes into the piece of the mark it belongs to (before ; : ! ? », after «).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korvane {

inline constexpr char16_t NO_BREAK_SPACE = u'\u00A0';
inline constexpr char16_t NARROW_NO_BREAK_SPACE = u'\u202F';

enum class Spacing { Prose, Exchange, Verbatim };

struct TypesetPiece {
    QString text;
    Spacing spacing = Spacing::Prose;
};

// The text with French no-break spaces.
QString typeset(const QString& text, Spacing spacing = Spacing::Prose);
// The pieces typeset as one text, returned in the same number and order.
std::vector<QString> typeset(const std::vector<TypesetPiece>& pieces);

// Texts never changed wherever they appear (the secrets of the bank, which a reply may quote and the
// player compares character for character). Process-wide, like the text scale; empty texts are ignored.
void set_verbatim(const QStringList& texts);
const QStringList& verbatim();

// Whether the character is a space between words for French typesetting: a plain, no-break or narrow
// no-break space (not a line feed).
bool is_word_space(QChar c);

}  // namespace korvane
