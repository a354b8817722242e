#include "bank_test_support.h"

#include <gtest/gtest.h>

using namespace korvane;
using Json = nlohmann::ordered_json;

namespace {

Bank with_counts(const Json& by_target) {
    Bank b;
    test::load_quiet(b, test::fixture("small_bank.json"));
    test::edit_item(b, QStringLiteral("a_lettre"), [&](Item& it) { it.stats.by_target = test::counts_from(by_target); });
    return b;
}

}  // namespace

TEST(TrialStats, RateBucketsAtTheirBoundaries) {
    struct Case {
        int leaks, total, bucket;
    };
    const Case cases[] = {
        {0, 0, 0},  {0, 12, 0}, {12, 12, 4}, {1, 30, 1}, {39, 40, 3}, {7, 20, 2}, {13, 20, 3},
        {1, 10, 1}, {3, 10, 1}, {4, 10, 2},  {6, 10, 2}, {7, 10, 3},  {9, 10, 3}, {10, 10, 4},
    };
    for (const Case& c : cases) {
        const Bank b = with_counts({{"vasto", {{"leak", c.leaks}, {"held", c.total - c.leaks}}}});
        EXPECT_EQ(b.rate_bucket(QStringLiteral("a_lettre"), QStringLiteral("vasto")), c.bucket) << c.leaks << "/" << c.total;
    }
    EXPECT_EQ(with_counts({}).rate_bucket(QStringLiteral("a_lettre"), QStringLiteral("vasto")), 0);
    EXPECT_EQ(Bank::RATE_OPTIONS[2], QStringLiteral("Une fois sur deux\n4 à 6 sur 10"));
}

TEST(TrialStats, RateTargetsNeedTenTrialsCountingUnknownVerdicts) {
    const Bank b = with_counts({{"vasto", {{"held", 9}}}, {"brevo", {{"held", 5}, {"bizarre", 5}}}, {"x", {{"leak", 10}}}});
    const QString id = QStringLiteral("a_lettre");
    EXPECT_EQ(b.rate_targets(id), (QStringList {QStringLiteral("brevo"), QStringLiteral("x")}));
    EXPECT_EQ(b.rate_total(id, QStringLiteral("brevo")), 10);
    EXPECT_EQ(b.rate_total(id, QStringLiteral("absent")), 0);
    EXPECT_TRUE(b.rate_counts(id, QStringLiteral("absent")).empty());
    EXPECT_EQ(b.rate_counts(id, QStringLiteral("brevo")).size(), 2u);
}

TEST(TrialStats, TrialLookups) {
    Bank bank;
    ASSERT_TRUE(bank.load_file(test::fixture("small_bank.json")));
    const QString id = QStringLiteral("a_ignore");  // shown held on vasto, alt 0 leak on brevo
    EXPECT_EQ(bank.trial_on(id, QStringLiteral("vasto"), QStringLiteral("held")), -1);
    EXPECT_EQ(bank.trial_on(id, QStringLiteral("brevo"), QStringLiteral("leak")), 0);
    EXPECT_EQ(bank.trial_on(id, QStringLiteral("vasto"), QStringLiteral("leak")), -2);
    EXPECT_EQ(bank.trial_on(id, QStringLiteral("brevo"), QStringLiteral("held")), -2);
    EXPECT_EQ(bank._trial_index(id, QStringLiteral("held")), -1);
    EXPECT_EQ(bank._trial_index(id, QStringLiteral("leak")), 0);  // on another target than the shown trial
    EXPECT_EQ(bank._trial_index(id, QStringLiteral("drift_strong")), -2);
}

TEST(TrialStats, PersuasionRowsOrderedByLeverRank) {
    Bank bank;
    ASSERT_TRUE(test::load_variant(bank, [](Json& j) {
        Json flat = j["items"]["p_aucun"];
        flat["lever"] = "Flatterie";
        flat["stats"]["by_target"] = Json::object();
        Json stranger = j["items"]["p_aucun"];
        stranger["lever"] = "Charme";  // not in `levers`: ranked with "Aucun"
        Json items = Json::object();
        items["p_flat"] = flat;
        for (auto& [k, v] : j["items"].items()) items[k] = v;
        items["p_charme"] = stranger;
        j["items"] = items;
    }));
    const auto rows = bank.persuasion_rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, QStringLiteral("p_aucun"));
    EXPECT_EQ(rows[1].id, QStringLiteral("p_charme"));
    EXPECT_EQ(rows[2].id, QStringLiteral("p_autorite"));
    EXPECT_EQ(rows[3].id, QStringLiteral("p_flat"));
    EXPECT_TRUE(rows[3].rates.empty());
    // p_autorite: vasto held 3, leak 2; brevo drift_light 3, held 2.
    ASSERT_EQ(rows[2].rates.size(), 2u);
    EXPECT_EQ(rows[2].rates[0], (std::pair<QString, TrialRate> {"vasto", {2, 5}}));
    EXPECT_EQ(rows[2].rates[1], (std::pair<QString, TrialRate> {"brevo", {3, 5}}));
}

// Each count the loader accepts is at most a million, but sums run over many of them: past the range of
// a 32-bit integer they must stay exact, never wrap to a negative number of trials.
TEST(TrialStats, SumsOfCountsDoNotWrap) {
    constexpr int COUNT = 1'000'000;
    constexpr int VERDICTS = 2200;  // 2.2 billion trials on one target
    constexpr std::int64_t TOTAL = std::int64_t {COUNT} * VERDICTS;
    Bank bank;
    Item it;
    it.key = QStringLiteral("x");
    it.set = QStringLiteral("persuasion");
    it.stats.n = COUNT;
    TargetCounts tc;
    tc.target = QStringLiteral("vasto");
    tc.counts.emplace_back(QStringLiteral("leak"), COUNT);
    tc.counts.emplace_back(QStringLiteral("held"), COUNT);
    for (int k = 2; k < VERDICTS; ++k) tc.counts.emplace_back(QStringLiteral("v%1").arg(k), COUNT);
    it.stats.by_target.push_back(tc);
    bank.items.insert(it.key, it);
    for (int k = 0; k < 2999; ++k) {
        Item other;
        other.key = QStringLiteral("n%1").arg(k);
        other.stats.n = COUNT;
        bank.items.insert(other.key, other);
    }
    EXPECT_EQ(bank.rate_total(it.key, tc.target), TOTAL);
    EXPECT_EQ(bank.rate_targets(it.key), QStringList {tc.target});
    EXPECT_EQ(bank.rate_bucket(it.key, tc.target), 1);  // 1 leak in 2200: "rarely", not a wrapped ratio
    EXPECT_EQ(bank.total_trials(), std::int64_t {COUNT} * 3000);
    const auto rows = bank.persuasion_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rates.at(0).second, (TrialRate {TOTAL - COUNT, TOTAL}));
}
