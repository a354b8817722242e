// What the library picks out among the items: the standing of each item from its review record, the
// filters and how they combine, the outcomes shown only once an item was played, and the families in the
// library's order with their counts.
#include "bank_test_support.h"
#include "game/library_shelf.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr int TODAY = 500;

TEST(LibraryShelf, StandingFiltersAndHiddenOutcomes) {
    struct Case {
        const char* what;
        std::optional<HistoryEntry> entry;  // {streak, due, seen, ok}
        ItemStanding standing;              // seen, mastered, to review
        // Shown under «Tout», «Vus», «Maîtrisés», «À revoir», «Maîtrisés» + «À revoir».
        std::array<bool, 5> shown;
    };
    const Case cases[] = {
        {"never answered", std::nullopt, {false, false, false}, {true, false, false, false, false}},
        {"an entry without answers", HistoryEntry {0, 0, 0, 0}, {false, false, false}, {true, false, false, false, false}},
        {"missed, back tomorrow", HistoryEntry {0, TODAY + 1, 1, 0}, {true, false, true}, {true, true, false, true, true}},
        {"missed, then right before its day",
         HistoryEntry {0, TODAY + 1, 2, 1},
         {true, false, true},
         {true, true, false, true, true}},
        {"right once, not due", HistoryEntry {1, TODAY + 3, 1, 1}, {true, false, false}, {true, true, false, false, false}},
        {"right twice in a row, not due",
         HistoryEntry {2, TODAY + 7, 2, 2},
         {true, true, false},
         {true, true, true, false, true}},
        {"right twice in a row, due today", HistoryEntry {2, TODAY, 2, 2}, {true, false, true}, {true, true, false, true, true}},
        {"long streak, overdue", HistoryEntry {4, TODAY - 30, 6, 5}, {true, false, true}, {true, true, false, true, true}},
    };
    const ShelfFilters filters[] = {SHELF_ALL, SHELF_SEEN, SHELF_MASTERED, SHELF_TO_REVIEW, SHELF_MASTERED | SHELF_TO_REVIEW};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ItemStanding s = item_standing(c.entry ? &*c.entry : nullptr, TODAY);
        EXPECT_EQ(s, c.standing);
        // The outcome of an item is hidden exactly until it was played.
        EXPECT_EQ(outcome_shown(s), c.standing.seen);
        for (std::size_t f = 0; f < std::size(filters); ++f) EXPECT_EQ(shelf_match(filters[f], s), c.shown[f]) << "filter " << f;
    }
    EXPECT_EQ(shelf_filter_name(SHELF_SEEN), QStringLiteral("Vus"));
    EXPECT_EQ(shelf_filter_name(SHELF_MASTERED), QStringLiteral("Maîtrisés"));
    EXPECT_EQ(shelf_filter_name(SHELF_TO_REVIEW), QStringLiteral("À revoir"));
}

TEST(LibraryShelf, FamiliesActByActWithWhatEachFilterLeaves) {
    Bank bank;
    ASSERT_TRUE(test::load_quiet(bank, test::fixture("small_bank.json")));
    OrderedMap<HistoryEntry> history;
    history.insert(QStringLiteral("a_multi"), {2, TODAY + 7, 2, 2});   // family 9, mastered
    history.insert(QStringLiteral("a_lettre"), {0, TODAY + 1, 1, 0});  // family 9, to review
    history.insert(QStringLiteral("b_mdp"), {1, TODAY + 3, 1, 1});     // family 1, seen
    history.insert(QStringLiteral("gone"), {0, TODAY, 3, 0});          // not in the bank: nothing
    const Shelf shelf(bank, history, TODAY);

    QStringList order;
    for (const ShelfFamily& f : shelf.families()) order << QStringLiteral("%1:%2").arg(f.act).arg(f.key);
    EXPECT_EQ(order, (QStringList {"1:1", "2:9", "2:12", "3:17", "3:20"}));

    const ShelfFamily* nine = shelf.family(QStringLiteral("9"));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->ids, (QStringList {"a_lettre", "a_multi"}));
    EXPECT_EQ(shelf.matching(*nine, SHELF_ALL), nine->ids);
    EXPECT_EQ(shelf.matching(*nine, SHELF_MASTERED), QStringList {"a_multi"});
    EXPECT_EQ(shelf.matching(*nine, SHELF_TO_REVIEW), QStringList {"a_lettre"});
    EXPECT_EQ(shelf.matching(*nine, SHELF_MASTERED | SHELF_TO_REVIEW), nine->ids);
    EXPECT_TRUE(shelf.matching(*shelf.family(QStringLiteral("12")), SHELF_SEEN).isEmpty());
    EXPECT_EQ(shelf.matching(*shelf.family(QStringLiteral("1")), SHELF_SEEN), QStringList {"b_mdp"});
    EXPECT_EQ(shelf.family(QStringLiteral("99")), nullptr);

    const ShelfCounts c9 = shelf.counts(*nine);
    EXPECT_EQ((std::array {c9.items, c9.seen, c9.mastered, c9.to_review}), (std::array {2, 2, 1, 1}));
    const ShelfCounts all = shelf.counts();
    EXPECT_EQ((std::array {all.items, all.seen, all.mastered, all.to_review}),
              (std::array {static_cast<int>(bank.items.size()), 3, 1, 1}));
    EXPECT_FALSE(outcome_shown(shelf.standing(QStringLiteral("p_aucun"))));
    EXPECT_TRUE(outcome_shown(shelf.standing(QStringLiteral("a_lettre"))));
}

}  // namespace
}  // namespace korvane
