// `--show=ITEM`: what a player sees of one item, in the terminal, for each round the bank can give
// about it (the audit's rounds that hold it): the exchange as the round shows it, the question and its
// options, and then the reveal with the passages the marks point at. An author checks an item this way
// without playing until it comes up.
#pragma once

#include "bank/bank.h"

#include <QTextStream>

namespace korvane {

// The marked text as the reveal reads it, for a terminal: each clue, lure and hidden passage framed by
// a French label ("⟦indice : …⟧"), since no colour can show it there.
QString marks_in_words(const QString& text);

// Writes the preview of item `id` to `out`. False when the bank holds no such item (nothing written).
bool print_item_preview(const Bank& bank, const QString& id, QTextStream& out);

}  // namespace korvane
