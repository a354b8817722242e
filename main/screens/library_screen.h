// The library of techniques: every family of the bank, act by act, with the player's mastery, an
// annotated example, its legitimate look-alike, protections, references and its items by scenario, built
// from the bank and the player's record. Its cards come as they are needed (see library_screen.cpp).
#pragma once

#include "bank/bank.h"
#include "common/ordered_map.h"
#include "save_data/save_data.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace korvane::screens {

struct LibraryView {
    const Bank& bank;
    const SaveData* save;           // the badges held; none without a save
    OrderedMap<Mastery> mastery;    // family key -> the player's answers
    QQuickWindow* window = nullptr; // whose frames tell when the cards built so far are laid out
};

struct LibraryActions {
    std::function<void()> back;
    std::function<void(int left)> pending;  // the family cards still to be built
    std::function<void()> gone;             // the library's list is destroyed
    // Whose callbacks `pending` and `gone` are: `gone` is no longer called once it is destroyed.
    QObject* owner = nullptr;
};

QQuickItem* library_screen(const LibraryView& v, const LibraryActions& a);

// One family's card.
QQuickItem* family_card(const Bank& bank, const QString& key, const QStringList& ids, Mastery mastery, QQuickItem* parent);
// "MAÎTRISE : 7/9 (78 %) — EN COURS", or that the family is not played yet.
QString mastery_text(Mastery m);
// The badges, earned or not, as controls that say how each is earned.
QQuickItem* badges_row(const SaveData* save, QQuickItem* parent = nullptr);
// The milestones of the bank (acts reached, families mastered), as two counts whose descriptions name
// the ones earned and the ones still to earn.
QQuickItem* milestones_row(const Bank& bank, const SaveData* save, QQuickItem* parent = nullptr);

}  // namespace korvane::screens
