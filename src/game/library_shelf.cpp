#include "game/library_shelf.h"

#include <algorithm>

namespace korvane {

ItemStanding item_standing(const HistoryEntry* entry, int today) {
    ItemStanding s;
    if (!entry || entry->seen <= 0) return s;
    s.seen = true;
    // A streak of 0 after answers is a miss not yet made good on schedule: it comes back, whatever its day.
    s.to_review = entry->due <= today || entry->streak == 0;
    s.mastered = !s.to_review && entry->streak >= SHELF_MASTERED_STREAK;
    return s;
}

bool shelf_match(ShelfFilters filters, const ItemStanding& s) {
    if (filters == SHELF_ALL) return true;
    return ((filters & SHELF_SEEN) && s.seen) || ((filters & SHELF_MASTERED) && s.mastered) ||
           ((filters & SHELF_TO_REVIEW) && s.to_review);
}

QString shelf_filter_name(ShelfFilter filter) {
    switch (filter) {
    case SHELF_SEEN: return QStringLiteral("Vus");
    case SHELF_MASTERED: return QStringLiteral("Maîtrisés");
    case SHELF_TO_REVIEW: return QStringLiteral("À revoir");
    }
    return QStringLiteral("Tout");
}

Shelf::Shelf(const Bank& bank, const OrderedMap<HistoryEntry>& history, int today) {
    QHash<QString, QStringList> groups;
    for (const QString& id : bank.items.keys()) {
        groups[bank.family_key(id)] << id;
        standing_.insert(id, item_standing(history.find(id), today));
    }
    for (const QString& key : bank.families.keys())
        families_.push_back(ShelfFamily {key, bank.families.find(key)->act, groups.value(key)});
    // Keys are whole numbers below 100: act × 100 + key puts act 1 in key order, then act 2, then act 3.
    auto order = [](const ShelfFamily& f) { return f.act * 100 + f.key.toInt(); };
    std::stable_sort(families_.begin(), families_.end(),
                     [&](const ShelfFamily& a, const ShelfFamily& b) { return order(a) < order(b); });
}

const ShelfFamily* Shelf::family(const QString& key) const {
    for (const ShelfFamily& f : families_)
        if (f.key == key) return &f;
    return nullptr;
}

QStringList Shelf::matching(const ShelfFamily& family, ShelfFilters filters) const {
    QStringList out;
    for (const QString& id : family.ids)
        if (shelf_match(filters, standing(id))) out << id;
    return out;
}

namespace {
void add(ShelfCounts& c, const ItemStanding& s) {
    ++c.items;
    c.seen += s.seen;
    c.mastered += s.mastered;
    c.to_review += s.to_review;
}
}  // namespace

ShelfCounts Shelf::counts(const ShelfFamily& family) const {
    ShelfCounts c;
    for (const QString& id : family.ids) add(c, standing(id));
    return c;
}

ShelfCounts Shelf::counts() const {
    ShelfCounts c;
    for (const ShelfFamily& f : families_)
        for (const QString& id : f.ids) add(c, standing(id));
    return c;
}

}  // namespace korvane
