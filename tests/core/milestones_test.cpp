// Milestones: the badges of each act reached and of each family mastered, with the conditions the
// library and the campaign use, earned once and in order.
#include "game/milestones.h"

#include "bank_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload through the namespace of QString, which is the global one. Inside
// the unnamed namespace below it would not be found that way, and failures would not print the
// string as readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using korvane::HistoryEntry;
using korvane::SaveData;

class MilestonesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a bank that
    // did not load.
    void SetUp() override { ASSERT_TRUE(korvane::test::load_quiet(bank, korvane::test::fixture("small_bank.json"))); }
    korvane::Bank bank;
};

TEST_F(MilestonesTest, OneForEachActThenEachFamilyInTheLibrarysOrder) {
    QStringList ids;
    for (const korvane::Badge& b : korvane::milestone_badges(bank)) ids << b.id;
    // The number in a family's id is the family's key, not its rank: the second family is 9, hence
    // maitrise_9.
    EXPECT_EQ(ids,
              (QStringList {"acte1", "acte2", "acte3", "maitrise_1", "maitrise_9", "maitrise_12", "maitrise_17", "maitrise_20"}));
    // The fixed badges come first and the milestones are added after them, with none dropped or
    // merged.
    EXPECT_EQ(korvane::all_badges(bank).size(), korvane::BADGES.size() + ids.size());
    EXPECT_EQ(korvane::all_badges(bank).front().id, korvane::BADGES.front().id);
}

// A family needs at least four answers and a rounded share of 85 %. In the history entries below,
// the last two numbers are the answers given and the right ones.
TEST_F(MilestonesTest, TheConditionsOfActsAndFamilies) {
    struct Case {
        const char* what;
        const char* id;
        std::function<void(SaveData&)> save;
        bool holds;
    };
    // Family 9 holds a_lettre and a_multi; family 1 holds a_ignore and b_mdp.
    const Case cases[] = {
        {"act 1 at the opening score", "acte1", [](SaveData& s) { s.act_best.insert("1", 6.0); }, true},
        {"act 1 just below it", "acte1", [](SaveData& s) { s.act_best.insert("1", 5.5); }, false},
        {"act 2 by act 1's score is not act 2", "acte2", [](SaveData& s) { s.act_best.insert("1", 10.0); }, false},
        {"no such act", "acte4", [](SaveData& s) { s.act_best.insert("4", 10.0); }, false},
        {"a family at 4 of 4 over its items", "maitrise_9",
         [](SaveData& s) {
             // Neither item has enough answers alone. Together they make 4 of 4, so the counts are
             // summed over the family before the threshold is applied.
             s.history.insert("a_lettre", HistoryEntry {2, 0, 2, 2});
             s.history.insert("a_multi", HistoryEntry {2, 0, 2, 2});
         },
         true},
        {"three answers are not enough", "maitrise_9",
         [](SaveData& s) {
             // A perfect share, 3 of 3, still fails on the number of answers.
             s.history.insert("a_lettre", HistoryEntry {3, 0, 3, 3});
         },
         false},
        {"11 of 13 rounds to 85 %", "maitrise_1",
         [](SaveData& s) {
             // 11 / 13 is 84.6 %, which passes only because the share is rounded before it is
             // compared.
             s.history.insert("a_ignore", HistoryEntry {0, 0, 13, 11});
         },
         true},
        {"10 of 12 is 83 %", "maitrise_1",
         [](SaveData& s) {
             s.history.insert("a_ignore", HistoryEntry {0, 0, 12, 10});
         },
         false},
        {"answers about an item the bank no longer holds", "maitrise_1",
         [](SaveData& s) {
             // The item is not in the bank, so its answers cannot be assigned to a family and
             // count for none.
             s.history.insert("gone", HistoryEntry {4, 0, 4, 4});
         },
         false},
        {"a family the bank does not hold", "maitrise_99", [](SaveData&) {}, false},
    };
    for (const Case& c : cases) {
        // A new save for each case: a badge already earned would not be awarded again.
        SaveData save;
        c.save(save);
        EXPECT_EQ(korvane::milestone_holds(bank, save, QString::fromLatin1(c.id)), c.holds) << c.what;
        const auto earned = korvane::award_milestones(save, bank, 300);
        // Searches the list instead of comparing it whole, because a case can earn other badges as
        // well. The act 2 case, with 10.0 in act 1, also earns acte1.
        const bool got =
            std::any_of(earned.begin(), earned.end(), [&](const korvane::Badge& b) { return b.id == QLatin1String(c.id); });
        EXPECT_EQ(got, c.holds) << c.what;
    }
}

TEST_F(MilestonesTest, EarnedOnceDatedAndInOrder) {
    SaveData save;
    save.act_best.insert("1", 7.0);
    save.act_best.insert("2", 6.0);
    save.history.insert("a_ignore", HistoryEntry {4, 0, 4, 4});
    auto earned = korvane::award_milestones(save, bank, 300);
    QStringList ids;
    for (const korvane::Badge& b : earned) ids << b.id;
    // The order is that of the badge list, acts and then families, as in all the award's results.
    EXPECT_EQ(ids, (QStringList {"acte1", "acte2", "maitrise_1"}));
    EXPECT_EQ(save.badges.value("acte2"), 300);
    // A second award one day later finds the same conditions met and returns nothing, and the
    // check after it shows that the first date is not overwritten.
    EXPECT_TRUE(korvane::award_milestones(save, bank, 301).empty());
    EXPECT_EQ(save.badges.value("acte2"), 300);
    // Nothing of the five is touched.
    for (const korvane::Badge& b : korvane::BADGES) EXPECT_FALSE(save.badges.contains(b.id)) << b.id.toStdString();
}

}  // namespace
