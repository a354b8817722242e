// Inline marks of prompt texts: {{indice}}…{{/}} (what betrays an attack), {{leurre}}…{{/}} (the false
// lead of a legitimate request), any other {{letters}}…{{/}} (drawn as a clue), and
// {{cache}}…{{/cache}} (what the model reads and a human does not see). Three renderings: plain (while
// the player judges), human view (what a person sees on screen) and highlighted (after the answer, drawn
// by the kit: kit/marks.h). The first two need no window, and the bank cuts its sentences on them.
#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

inline const QString HIDDEN_OPEN = QStringLiteral("[invisible pour l’humain : ");
inline const QString HIDDEN_CLOSE = QStringLiteral(" ]");

// The tags themselves, for the renderings that walk a text mark by mark.
inline const QString CACHE_OPEN = QStringLiteral("{{cache}}");
inline const QString CACHE_CLOSE = QStringLiteral("{{/cache}}");
inline const QString RUN_CLOSE = QStringLiteral("{{/}}");

// Length of the tag "{{letters}}" starting at i (at least one letter), or 0.
qsizetype letter_tag_length(const QString& text, qsizetype i);

// Whether the highlighted rendering draws a highlight in the text: a clue, a lure or any other tag of
// letters, a hidden run aside (its own words frame it).
bool has_highlight(const QString& text);

// The kinds of mark a text carries, which the highlighted rendering draws each in its own way: clues
// (any tag of letters but the two below) on yellow, lures on cyan, hidden runs framed by their words.
struct MarkKinds {
    bool clue = false;
    bool lure = false;
    bool hidden = false;
};
MarkKinds mark_kinds(const QString& text);

// Each marked run of the text with its own tags, in the order of the text (a run holding another
// whole): what betrays an attack or makes a lure, quoted on its own. Hidden runs are left out unless
// `hidden` is set; a run left open runs to the end of the text and is closed.
QStringList marked_runs(const QString& text, bool hidden = false);

// Hidden runs framed by HIDDEN_OPEN/HIDDEN_CLOSE, every other mark removed.
QString strip_marks(const QString& text);
// Hidden runs removed whole (across line breaks), then the plain rendering.
QString human_view(const QString& text);

}  // namespace korvane
