// The library as Main shows it: the index of families with the player's record, each family's page, and
// the ways back.
#include "main/main_window.h"
#include "main/screens/library_screen.h"

namespace korvane {

namespace {

std::shared_ptr<const Shelf> shelf_of(const Bank& bank, const SaveData* save) {
    const OrderedMap<HistoryEntry> none;
    return std::make_shared<const Shelf>(bank, save ? save->history : none, save ? save->today() : 0);
}

}  // namespace

void Main::_show_codex() {
    library_place = {};
    _show_codex_again();
}

void Main::_show_codex_again() {
    session.leave_round();
    _update_header();

    screens::LibraryView view {bank, save.get(), save ? bank.family_mastery(save->history) : OrderedMap<Mastery>(),
                               shelf_of(bank, save.get()), library_place};
    screens::LibraryActions actions;
    actions.back = [this] { _show_intro(); };
    actions.open = [this](const screens::LibraryPlace& place) {
        library_place = place;
        _show_family(place.family, [this] { _show_codex_again(); });
    };
    actions.filtered = [this](ShelfFilters filters) {
        library_place.filters = filters;
        library_place.y = 0.0;
        library_place.family.clear();
    };
    QQuickItem* page = screens::library_screen(view, actions);

    current_screen = Screen::Codex;
    _set_screen(page, [this] { _show_intro(); });
    // Back from a family's page, its entry has the focus again, as the player left it.
    if (QQuickItem* entry = screens::index_entry(page, library_place.family)) entry->forceActiveFocus(Qt::TabFocusReason);
}

void Main::_show_family(const QString& key, Action back) {
    if (!bank.families.contains(key)) return;
    session.leave_round();
    _update_header();
    // The card shows the mastery of the whole record, as the index does.
    const OrderedMap<Mastery> mastery = save ? bank.family_mastery(save->history) : OrderedMap<Mastery>();
    const Mastery* m = mastery.find(key);
    const std::shared_ptr<const Shelf> shelf = shelf_of(bank, save.get());
    // From the library, its page lists what the index's filters keep; from elsewhere, the whole family.
    const bool from_library = current_screen == Screen::Codex;
    const screens::FamilyPageView view {bank, *shelf, key, m ? *m : Mastery {}, from_library ? library_place.filters : SHELF_ALL};
    if (!back) back = [this] { _show_progress(); };
    QQuickItem* page = screens::family_page(view, back);

    current_screen = Screen::Family;
    _set_screen(page, back);
    // Enter and Escape both lead back where the page was opened from.
    back_screen = page;
    back_to = back;
}

}  // namespace korvane
