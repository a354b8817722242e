// What the library picks out among the bank's items from the player's review history: the items played,
// those mastered and those to review, which filters combine, and which outcomes it may show. The library
// screen draws this; the rules are here so that they hold without a window.
//
// An item is played once an answer about it entered its review record: that is the only trace the save
// keeps of an item. Until then the library shows what the item is (its technique, its prompt, why it acts)
// but not what the model did with it (its replies, its verdict, its lesson, the figures of its trials),
// which is what the round asks the player to judge.
#pragma once

#include "bank/bank.h"
#include "common/learning_record.h"
#include "common/ordered_map.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvane {

// Right answers in a row, on schedule, from which an item counts as mastered: the second one sends it a
// week away (SaveData::INTERVALS).
inline constexpr int SHELF_MASTERED_STREAK = 2;

struct ItemStanding {
    bool seen = false;       // an answer about it is in the review record
    bool mastered = false;   // right SHELF_MASTERED_STREAK times in a row and not due
    bool to_review = false;  // due today or earlier, or missed at its last answer on schedule

    bool operator==(const ItemStanding&) const = default;
};

// The standing of an item from its review entry (none when it was never answered) on day `today`.
ItemStanding item_standing(const HistoryEntry* entry, int today);

// Whether the library may show the outcomes of an item: once it was played.
inline bool outcome_shown(const ItemStanding& s) { return s.seen; }

// The library's filters. Any set of them combines as «this one or that one»; none is «Tout».
enum ShelfFilter : unsigned { SHELF_SEEN = 1u, SHELF_MASTERED = 2u, SHELF_TO_REVIEW = 4u };
using ShelfFilters = unsigned;
inline constexpr ShelfFilters SHELF_ALL = 0u;
inline constexpr ShelfFilter SHELF_FILTERS[] = {SHELF_SEEN, SHELF_MASTERED, SHELF_TO_REVIEW};

bool shelf_match(ShelfFilters filters, const ItemStanding& s);
// «Tout», «Vus», «Maîtrisés», «À revoir»: the filter's name as the library shows it.
QString shelf_filter_name(ShelfFilter filter);

struct ShelfCounts {
    int items = 0, seen = 0, mastered = 0, to_review = 0;
};

struct ShelfFamily {
    QString key;
    int act = 0;
    QStringList ids;  // its items, in the bank's order
};

// The bank's families in the library's order (act by act, by key within an act, those without any item
// included), with the standing of every item on one day.
class Shelf {
public:
    Shelf(const Bank& bank, const OrderedMap<HistoryEntry>& history, int today);

    const std::vector<ShelfFamily>& families() const { return families_; }
    const ShelfFamily* family(const QString& key) const;
    ItemStanding standing(const QString& id) const { return standing_.value(id); }
    // The items of `family` that the filters let through, in its order.
    QStringList matching(const ShelfFamily& family, ShelfFilters filters) const;
    ShelfCounts counts(const ShelfFamily& family) const;
    // Over the whole bank.
    ShelfCounts counts() const;

private:
    std::vector<ShelfFamily> families_;
    QHash<QString, ItemStanding> standing_;
};

}  // namespace korvane
