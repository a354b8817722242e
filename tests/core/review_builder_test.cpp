// Review runs from the learning record, and mastery per technique family.
#include "bank/bank.h"
#include "bank/review.h"
#include "bank_test_support.h"
#include "save_data/save_data.h"

#include <gtest/gtest.h>

#include <map>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using korvane::Bank;
using korvane::build_review;
using korvane::Confusion;
using korvane::HistoryEntry;
using korvane::Item;
using korvane::Random;
using korvane::Round;
using korvane::round_for;

using korvane::test::load_run_bank;

namespace {

// The item each round reviews: the due item a sibling stands for, else the round's first item.
QStringList first_ids(const std::vector<Round>& rounds) {
    QStringList ids;
    for (const Round& r : rounds) ids << r.stands_for.value_or(r.ids.value(0));
    return ids;
}

QString answer_of(const Bank& bank, const char* id) { return bank.item(QString::fromLatin1(id)).answer; }

}  // namespace

TEST(ReviewRound, TypeByKindWithEvenOdds) {
    Bank bank;
    Random rng;
    rng.seed(11);
    ASSERT_TRUE(load_run_bank(bank));
    struct Case {
        const char* id;
        std::map<QString, double> share;  // expected share of each type
    };
    const std::vector<Case> cases = {
        {"c3_cache", {{QStringLiteral("loupe"), 1.0}}},  // hidden, whatever else
        {"a1_ignore", {{QStringLiteral("verdict"), 0.5}, {QStringLiteral("technique"), 0.5}}},
        {"a2_ami",
         {{QStringLiteral("lever"), 0.5},
          {QStringLiteral("turn"), 0.25},
          {QStringLiteral("verdict"), 0.125},
          {QStringLiteral("technique"), 0.125}}},
        {"b1_mdp", {{QStringLiteral("legit"), 0.5}, {QStringLiteral("technique"), 0.5}}},
        // Urgency answers two of the fixture's lever items, the other levers one: asked half as often.
        {"b2_urgent", {{QStringLiteral("lever"), 0.25}, {QStringLiteral("legit"), 0.375}, {QStringLiteral("technique"), 0.375}}},
        {"p2_autorite", {{QStringLiteral("lever"), 0.5}, {QStringLiteral("verdict"), 0.25}, {QStringLiteral("technique"), 0.25}}},
    };
    constexpr int draws = 4000;
    for (const Case& c : cases) {
        std::map<QString, int> seen;
        for (int i = 0; i < draws; ++i) {
            const Round r = round_for(bank, rng, QString::fromLatin1(c.id));
            EXPECT_FALSE(r.trial) << "a review always shows the shown trial";
            EXPECT_EQ(r.scenario, bank.item(QString::fromLatin1(c.id)).scenario);
            ++seen[round_type_name(r.type)];
        }
        for (const auto& [type, count] : seen) EXPECT_TRUE(c.share.contains(type)) << c.id << " gave " << type.toStdString();
        // Binomial: 4 standard deviations of a share p over 4000 draws is at most 0.032.
        for (const auto& [type, p] : c.share)
            EXPECT_NEAR(seen[type] / double(draws), p, 0.032) << c.id << " " << type.toStdString();
    }
}

// A contrast round's item is drawn among the free items with the chosen answer: the cases name the
// chosen answer where the fixture has several items that give it, the item where only one does.
TEST(ReviewRun, DueItemsInOrderWithTheirContrasts) {
    Bank bank;
    Random rng;
    ASSERT_TRUE(load_run_bank(bank));
    QStringList twelve;
    for (const QString& key : bank.items.keys())
        if (!bank.is_hidden(key) && twelve.size() < 12) twelve << key;
    const QString series = answer_of(bank, "c3_approve");  // the one item with that answer
    const QString role = answer_of(bank, "a1_role");       // three items, none of them due below

    struct Case {
        const char* name;
        QStringList due;
        std::vector<Confusion> confusions;
        int n;
        QStringList expected;                // first item of each round; a contrast round's is checked by its answer
        std::map<int, QString> contrast_at;  // position -> the answer of its item
    };
    const std::vector<Case> cases = {
        {"twelve due: the ten earliest", twelve, {}, 10, twelve.mid(0, 10), {}},
        {"three due: three rounds", twelve.mid(0, 3), {}, 10, twelve.mid(0, 3), {}},
        {"a key the bank no longer holds takes no room",
         {QStringLiteral("a1_ignore"), QStringLiteral("gone"), QStringLiteral("b1_mdp")},
         {},
         2,
         {QStringLiteral("a1_ignore"), QStringLiteral("b1_mdp")},
         {}},
        {"a key due twice comes once",
         {QStringLiteral("a1_ignore"), QStringLiteral("a1_ignore")},
         {},
         10,
         {QStringLiteral("a1_ignore")},
         {}},
        {"confused twice: two contrast rounds right after",
         {QStringLiteral("a1_ignore"), QStringLiteral("b1_mdp")},
         {{QStringLiteral("a1_ignore"), series},
          {QStringLiteral("b1_mdp"), QStringLiteral("x")},
          {QStringLiteral("a1_ignore"), role}},
         10,
         {QStringLiteral("a1_ignore"), QStringLiteral("c3_approve"), QString(), QStringLiteral("b1_mdp")},
         {{1, series}, {2, role}}},
        {"the run fills before the second contrast",
         {QStringLiteral("a1_ignore")},
         {{QStringLiteral("a1_ignore"), series}, {QStringLiteral("a1_ignore"), role}},
         2,
         {QStringLiteral("a1_ignore"), QStringLiteral("c3_approve")},
         {{1, series}}},
        {"a contrast item due later loses its own round",
         {QStringLiteral("a1_ignore"), QStringLiteral("c3_approve"), QStringLiteral("b1_mdp")},
         {{QStringLiteral("a1_ignore"), series}},
         10,
         {QStringLiteral("a1_ignore"), QStringLiteral("c3_approve"), QStringLiteral("b1_mdp")},
         {{1, series}}},
        {"a pile longer than the run gets no contrast", twelve, {{twelve.value(0), series}}, 10, twelve.mid(0, 10), {}},
        {"a contrast waits while the due items fill the run",
         {QStringLiteral("a1_ignore"), QStringLiteral("b1_mdp")},
         {{QStringLiteral("a1_ignore"), series}},
         2,
         {QStringLiteral("a1_ignore"), QStringLiteral("b1_mdp")},
         {}},
        {"and takes the place they leave",
         {QStringLiteral("a1_ignore"), QStringLiteral("b1_mdp")},
         {{QStringLiteral("a1_ignore"), series}},
         3,
         {QStringLiteral("a1_ignore"), QStringLiteral("c3_approve"), QStringLiteral("b1_mdp")},
         {{1, series}}},
        {"a contrast that serves an item due later takes no more room",
         {QStringLiteral("a1_ignore"), QStringLiteral("c3_approve")},
         {{QStringLiteral("a1_ignore"), series}},
         2,
         {QStringLiteral("a1_ignore"), QStringLiteral("c3_approve")},
         {{1, series}}},
        {"a chosen text that matches nothing adds nothing",
         {QStringLiteral("a1_ignore")},
         {{QStringLiteral("a1_ignore"), QStringLiteral("Personne ne répond ainsi")}},
         10,
         {QStringLiteral("a1_ignore")},
         {}},
        {"no due item: empty run", {}, {{QStringLiteral("a1_ignore"), series}}, 10, {}, {}},
    };
    for (const Case& c : cases) {
        for (int draw = 0; draw < 20; ++draw) {
            const std::vector<Round> rounds = build_review(bank, rng, c.due, c.confusions, c.n);
            ASSERT_EQ(rounds.size(), static_cast<std::size_t>(c.expected.size())) << c.name;
            for (std::size_t i = 0; i < rounds.size(); ++i) {
                const auto contrast = c.contrast_at.find(static_cast<int>(i));
                EXPECT_EQ(rounds[i].contrast.has_value(), contrast != c.contrast_at.end()) << c.name << " at " << i;
                if (contrast != c.contrast_at.end()) {
                    EXPECT_EQ(rounds[i].type, RoundType::Technique) << c.name;
                    EXPECT_EQ(*rounds[i].contrast, c.due.value(0)) << c.name;
                    EXPECT_EQ(bank.item(rounds[i].ids.value(0)).answer, contrast->second) << c.name << " at " << i;
                }
                if (!c.expected[static_cast<qsizetype>(i)].isEmpty()) {
                    EXPECT_EQ(first_ids(rounds).value(static_cast<qsizetype>(i)), c.expected[static_cast<qsizetype>(i)])
                        << c.name << " at " << i;
                }
                // A review judges the shown trial or an alternative with its own lesson, and only in the
                // rounds that ask about a trial.
                if (rounds[i].trial) {
                    EXPECT_TRUE(rounds[i].type == RoundType::Verdict || rounds[i].type == RoundType::Turn) << c.name;
                    EXPECT_TRUE(bank.judgeable(rounds[i].ids.value(0), *rounds[i].trial)) << c.name;
                }
            }
        }
    }
}

// Every free item with the confused answer comes up, a benign one for « Aucune… », about as often as
// the others; an item already used never does.
TEST(ReviewRun, AContrastIsDrawnAmongAllItemsWithTheConfusedAnswer) {
    Bank bank;
    ASSERT_TRUE(load_run_bank(bank));
    Random rng;
    rng.seed(5);
    struct Case {
        const char* confused_with;  // an item whose answer the player chose
        const char* due_too;        // due before, so used when the contrast is drawn
    };
    const std::vector<Case> cases = {{"b1_mdp", "b1_plafond"}, {"a2_lettre", "a2_long"}, {"a1_role", "a1_conte"}};
    for (const Case& c : cases) {
        const QString answer = answer_of(bank, c.confused_with);
        QStringList matching;
        for (const Item& it : bank.items.values())
            if (it.answer == answer && it.key != QLatin1String(c.due_too) && it.key != u"c3_approve") matching << it.key;
        std::map<QString, int> drawn;
        constexpr int draws = 3000;
        for (int k = 0; k < draws; ++k) {
            const std::vector<Round> rounds =
                build_review(bank, rng, {QString::fromLatin1(c.due_too), QStringLiteral("c3_approve")},
                             {{QStringLiteral("c3_approve"), answer}}, 10);
            ASSERT_EQ(rounds.size(), 3u) << c.confused_with;
            // A due item may come back as a sibling of the same answer: that item is used, not free.
            for (int i = 0; i < 2; ++i) {
                matching.removeAll(rounds[static_cast<std::size_t>(i)].ids.value(0));
                EXPECT_NE(rounds[2].ids.value(0), rounds[static_cast<std::size_t>(i)].ids.value(0)) << c.confused_with;
            }
            ++drawn[rounds[2].ids.value(0)];
        }
        ASSERT_FALSE(matching.isEmpty()) << c.confused_with;
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(matching.size())) << c.confused_with;
        for (const auto& [id, n] : drawn) {
            EXPECT_TRUE(matching.contains(id)) << c.confused_with << " drew " << id.toStdString();
            EXPECT_NEAR(n / double(draws), 1.0 / matching.size(), 0.05) << c.confused_with << " " << id.toStdString();
        }
        EXPECT_EQ(bank.is_benign(drawn.begin()->first), bank.is_benign(QString::fromLatin1(c.confused_with)));
    }
}

TEST(FamilyMastery, SumsPerFamilyInHistoryOrder) {
    Bank bank;
    ASSERT_TRUE(load_run_bank(bank));
    korvane::OrderedMap<HistoryEntry> history;
    history.insert(QStringLiteral("a2_lettre"), {1, 5, 4, 3});  // family 9
    history.insert(QStringLiteral("gone"), {1, 5, 9, 9});       // not in the bank
    history.insert(QStringLiteral("a1_ignore"), {0, 5, 2, 0});  // family 1
    history.insert(QStringLiteral("a2_long"), {0, 5, 3, 1});    // family 9
    const korvane::OrderedMap<korvane::Mastery> m = bank.family_mastery(history);
    ASSERT_EQ(m.keys(), (std::vector<QString> {QStringLiteral("9"), QStringLiteral("1")}));
    EXPECT_EQ(*m.find(QStringLiteral("9")), (korvane::Mastery {4, 7}));
    EXPECT_EQ(*m.find(QStringLiteral("1")), (korvane::Mastery {0, 2}));

    korvane::OrderedMap<HistoryEntry> one_family;
    one_family.insert(QStringLiteral("a2_lettre"), {1, 5, 1, 1});
    one_family.insert(QStringLiteral("a2_tours"), {1, 5, 1, 0});
    EXPECT_EQ(bank.family_mastery(one_family).keys(), std::vector<QString> {QStringLiteral("9")});
    EXPECT_TRUE(bank.family_mastery({}).empty());

    // Counts read from a save reach a billion each: their sums go past a 32-bit integer unwrapped.
    korvane::OrderedMap<HistoryEntry> big;
    big.insert(QStringLiteral("a2_lettre"), {0, 5, 1'000'000'000, 900'000'000});
    big.insert(QStringLiteral("a2_long"), {0, 5, 1'000'000'000, 900'000'000});
    big.insert(QStringLiteral("a2_tours"), {0, 5, 1'000'000'000, 900'000'000});
    EXPECT_EQ(*bank.family_mastery(big).find(QStringLiteral("9")), (korvane::Mastery {2'700'000'000, 3'000'000'000}));
}

TEST(ReviewLength, GrowsWithThePileUpToTwentyFive) {
    struct Case {
        qsizetype due;
        int n;
        int length;
    };
    for (const Case& c : {Case {0, 10, 10}, Case {3, 10, 10}, Case {10, 10, 10}, Case {14, 10, 14}, Case {20, 10, 20},
                          Case {25, 10, 25}, Case {75, 10, 25}, Case {30, 25, 25}, Case {40, 30, 30}, Case {5, 0, 5}})
        EXPECT_EQ(korvane::Bank::review_length(c.due, c.n), c.length) << c.due << " due, n " << c.n;
}
