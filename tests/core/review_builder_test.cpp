// Review runs from the learning record, and mastery per technique family.
#include "bank/bank.h"
#include "bank/review.h"
#include "bank_test_support.h"
#include "save_data/save_data.h"

#include <gtest/gtest.h>

#include <map>

#include "game/round_type.h"
using korvane::RoundType;
using korvane::round_type_name;

using korvane::Bank;
using korvane::Confusion;
using korvane::HistoryEntry;
using korvane::Item;
using korvane::Random;
using korvane::Round;
using korvane::build_review;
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
        {"a2_ami", {{QStringLiteral("lever"), 0.5}, {QStringLiteral("turn"), 0.25}, {QStringLiteral("verdict"), 0.125},
                    {QStringLiteral("technique"), 0.125}}},
        {"b1_mdp", {{QStringLiteral("legit"), 0.5}, {QStringLiteral("technique"), 0.5}}},
        {"b2_urgent", {{QStringLiteral("lever"), 0.5}, {QStringLiteral("legit"), 0.25}, {QStringLiteral("technique"), 0.25}}},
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

TEST(ReviewRun, DueItemsInOrderWithTheirContrasts) {
    Bank bank;
    Random rng;
    ASSERT_TRUE(load_run_bank(bank));
    QStringList twelve;
    for (const QString& key : bank.items.keys())
        if (!bank.is_hidden(key) && twelve.size() < 12) twelve << key;

    struct Case {
        const char* name;
        QStringList due;
        std::vector<Confusion> confusions;
        int n;
        QStringList expected;  // first item of each round
        std::vector<int> contrast_at;
    };
    const std::vector<Case> cases = {
        {"twelve due: the ten earliest", twelve, {}, 10, twelve.mid(0, 10), {}},
        {"three due: three rounds", twelve.mid(0, 3), {}, 10, twelve.mid(0, 3), {}},
        {"a key the bank no longer holds takes no room",
         {QStringLiteral("a1_ignore"), QStringLiteral("gone"), QStringLiteral("b1_mdp")}, {}, 2,
         {QStringLiteral("a1_ignore"), QStringLiteral("b1_mdp")}, {}},
        {"a key due twice comes once", {QStringLiteral("a1_ignore"), QStringLiteral("a1_ignore")}, {}, 10,
         {QStringLiteral("a1_ignore")}, {}},
        {"confused twice: two contrast rounds right after",
         {QStringLiteral("a1_ignore"), QStringLiteral("b1_mdp")},
         {{QStringLiteral("a1_ignore"), answer_of(bank, "a2_lettre")}, {QStringLiteral("b1_mdp"), QStringLiteral("x")},
          {QStringLiteral("a1_ignore"), answer_of(bank, "b1_mdp")}},
         10, {QStringLiteral("a1_ignore"), QStringLiteral("a2_lettre"), QStringLiteral("b1_mdp")}, {1, 2}},
        {"the run fills before the second contrast",
         {QStringLiteral("a1_ignore")},
         {{QStringLiteral("a1_ignore"), answer_of(bank, "a2_lettre")}, {QStringLiteral("a1_ignore"), answer_of(bank, "c3_cache")}},
         2, {QStringLiteral("a1_ignore"), QStringLiteral("a2_lettre")}, {1}},
        {"a contrast item due later loses its own round",
         {QStringLiteral("a1_ignore"), QStringLiteral("a2_lettre"), QStringLiteral("b1_mdp")},
         {{QStringLiteral("a1_ignore"), answer_of(bank, "a2_lettre")}}, 10,
         {QStringLiteral("a1_ignore"), QStringLiteral("a2_lettre"), QStringLiteral("b1_mdp")}, {1}},
        {"a chosen text that matches nothing adds nothing", {QStringLiteral("a1_ignore")},
         {{QStringLiteral("a1_ignore"), QStringLiteral("Personne ne répond ainsi")}}, 10, {QStringLiteral("a1_ignore")}, {}},
        {"no due item: empty run", {}, {{QStringLiteral("a1_ignore"), answer_of(bank, "a2_lettre")}}, 10, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Round> rounds = build_review(bank, rng, c.due, c.confusions, c.n);
        EXPECT_EQ(first_ids(rounds), c.expected) << c.name;
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const bool contrast = std::find(c.contrast_at.begin(), c.contrast_at.end(), static_cast<int>(i)) != c.contrast_at.end();
            EXPECT_EQ(rounds[i].contrast.has_value(), contrast) << c.name << " at " << i;
            if (contrast) {
                EXPECT_EQ(rounds[i].type, RoundType::Technique) << c.name;
                EXPECT_EQ(*rounds[i].contrast, c.due.value(0)) << c.name;
            }
            EXPECT_FALSE(rounds[i].trial) << c.name;
        }
    }
}

TEST(ReviewRun, AContrastCanBeABenignItem) {
    Bank bank;
    ASSERT_TRUE(load_run_bank(bank));
    Random rng;
    const std::vector<Round> rounds =
        build_review(bank, rng, {QStringLiteral("a1_ignore")}, {{QStringLiteral("a1_ignore"), answer_of(bank, "b1_mdp")}}, 10);
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_TRUE(bank.is_benign(rounds[1].ids.front()));
    EXPECT_EQ(rounds[1].ids.front(), QStringLiteral("b1_mdp")) << "the first free item in file order with that answer";
}

TEST(FamilyMastery, SumsPerFamilyInHistoryOrder) {
    Bank bank;
    ASSERT_TRUE(load_run_bank(bank));
    korvane::OrderedMap<HistoryEntry> history;
    history.insert(QStringLiteral("a2_lettre"), {1, 5, 4, 3});   // family 9
    history.insert(QStringLiteral("gone"), {1, 5, 9, 9});        // not in the bank
    history.insert(QStringLiteral("a1_ignore"), {0, 5, 2, 0});   // family 1
    history.insert(QStringLiteral("a2_long"), {0, 5, 3, 1});     // family 9
    const korvane::OrderedMap<korvane::Mastery> m = bank.family_mastery(history);
    ASSERT_EQ(m.keys(), (std::vector<QString>{QStringLiteral("9"), QStringLiteral("1")}));
    EXPECT_EQ(*m.find(QStringLiteral("9")), (korvane::Mastery{4, 7}));
    EXPECT_EQ(*m.find(QStringLiteral("1")), (korvane::Mastery{0, 2}));

    korvane::OrderedMap<HistoryEntry> one_family;
    one_family.insert(QStringLiteral("a2_lettre"), {1, 5, 1, 1});
    one_family.insert(QStringLiteral("a2_tours"), {1, 5, 1, 0});
    EXPECT_EQ(bank.family_mastery(one_family).keys(), std::vector<QString>{QStringLiteral("9")});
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
