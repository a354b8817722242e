// What a review shows for a due item: a sibling when the bank has one, so that the review tests the
// technique rather than the memory of one text.
#pragma once

#include "bank/bank.h"
#include "common/learning_record.h"
#include "common/ordered_map.h"

#include <QSet>
#include <QString>

namespace korvane {

// Another item of the same family, kind and answer as `id`, in neither `used` nor `due` (an item due
// comes back as itself or for itself, never for another): of those, the one least
// answered in `history` (never answered first), the first in file order among equals; "" when the bank
// has none. Without a history, the first in file order.
QString review_sibling(const Bank& bank, const QString& id, const UsedSet& used, const QSet<QString>& due,
                       const OrderedMap<HistoryEntry>* history = nullptr);

}  // namespace korvane
