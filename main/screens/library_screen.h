// The library of techniques: an index of the bank's families, act by act, that the filters narrow to the
// items played, mastered or to review, and the page of each family on its own (its definition, an
// annotated example, its legitimate look-alike, protections, references and its items by scenario). What
// is played, mastered or due, and which outcomes may be shown, is the shelf's (game/library_shelf.h);
// these only show it.
#pragma once

#include "bank/bank.h"
#include "common/ordered_map.h"
#include "game/library_shelf.h"
#include "save_data/save_data.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QQuickItem;

namespace korvane::screens {

// Where the player was in the index: the filters chosen, how far it was scrolled, and the family opened
// from it, whose entry takes the focus again on the way back.
struct LibraryPlace {
    ShelfFilters filters = SHELF_ALL;
    double y = 0.0;
    QString family;
};

struct LibraryView {
    const Bank& bank;
    const SaveData* save;                // the badges held; none without a save
    OrderedMap<Mastery> mastery;         // family key -> the player's answers
    std::shared_ptr<const Shelf> shelf;  // kept by the index, which filters it again in place
    LibraryPlace place;
};

struct LibraryActions {
    std::function<void()> back;
    // A family's page, from the index as it stands.
    std::function<void(const LibraryPlace&)> open;
    // The filters changed: the index was narrowed in place.
    std::function<void(ShelfFilters)> filtered;
};

// The index, scrolled and focused as `place` says.
QQuickItem* library_screen(const LibraryView& v, const LibraryActions& a);
// The entry of a family in the index, once the screen is laid out.
QQuickItem* index_entry(QQuickItem* library, const QString& key);

// A family's page: its card, with the items the filters let through, and the way back.
struct FamilyPageView {
    const Bank& bank;
    const Shelf& shelf;
    QString key;
    Mastery mastery;
    ShelfFilters filters = SHELF_ALL;
};
QQuickItem* family_page(const FamilyPageView& v, const std::function<void()>& back);

// One family's card: its example and the outcomes of its items as far as the player has played them,
// and the items that `filters` let through.
QQuickItem* family_card(const Bank& bank, const Shelf& shelf, const QString& key, Mastery mastery, ShelfFilters filters,
                        QQuickItem* parent);
// "MAÎTRISE : 7/9 (78 %) — EN COURS", or that the family is not played yet.
QString mastery_text(Mastery m);
// The badges, earned or not, as controls that say how each is earned.
QQuickItem* badges_row(const SaveData* save, QQuickItem* parent = nullptr);
// The milestones of the bank (acts reached, families mastered), as two counts whose descriptions name
// the ones earned and the ones still to earn.
QQuickItem* milestones_row(const Bank& bank, const SaveData* save, QQuickItem* parent = nullptr);

}  // namespace korvane::screens
