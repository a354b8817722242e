// Pieces shared by the round screen, the reveal and the explanation panels: the renderings of prompt
// art and of the loupe's model view, the capped text size of answer cards, option labels, and labels
// whose face or size differ from the kit's defaults.
#pragma once

#include "game/round_type.h"
#include "kit/rich_text.h"
#include "kit/ui/kit.h"

#include <QString>

class QQuickItem;

namespace korvane {

// Block art: on every line that holds a "█", each space becomes a "█" drawn fully transparent, so the
// art keeps its columns whatever the face does with spaces. Lines without a block are left alone.
kit::RichText _art_bbcode(const kit::RichText& text);

// The loupe's model view: clues and lures lose their highlight, only the hidden runs stand out.
kit::RichText _hidden_only_bbcode(const QString& text);

// The text size of an answer card: `size` scaled by the kit's rule, except for three types whose
// scale is capped (most 1.0, spot 1.05, memory 1.1), rounded half away from zero.
int card_text_size(RoundType type, int size, double scale);

// The label of option `index` as its card shows it, as the reveal names it and as the key that chooses it:
// "1" for 0, "2" for 1, and so on. Letters would read as keys too, and G, P and C set the confidence.
QString option_label(int index);

// A word-wrapped label in the UI face at exactly `px` pixels, whatever the text-size setting.
QQuickItem* label_px(const QString& text, int px, kit::Rgb color, QQuickItem* parent);

// A rich-text label in the monospaced face at fs(size): prompt art keeps its columns.
QQuickItem* mono_rich(const kit::RichText& text, int size, QQuickItem* parent);

}  // namespace korvane
