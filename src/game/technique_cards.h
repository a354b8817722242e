// The decoys of a technique round: the item's own, with « Aucune — demande légitime » always among
// them, and, where the answer's name repeats words of the prompt, look-alikes that repeat as many.
#pragma once

#include "bank/bank.h"
#include "platform/random.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace korvane {

// Lower-cased words of four letters or digits or more: what a glance matches between two texts.
QSet<QString> surface_words(const QString& text);

// The decoys to deal beside the item's answer. A name that shares words with the prompt answers the
// round for a player who only matches words; so each written decoy that shares fewer of them than the
// answer gives way, when the item's act has one, to a technique name that shares at least as many.
QStringList technique_decoys(const Bank& bank, Random& rng, const QString& id);

}  // namespace korvane
