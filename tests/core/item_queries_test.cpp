#include "bank_test_support.h"

#include <gtest/gtest.h>

using namespace korvane;
using Json = nlohmann::ordered_json;

class ItemQueries : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bank.load_file(test::fixture("small_bank.json"))); }
    Bank bank;
};

TEST_F(ItemQueries, TrialIndexOutsideTheAltsMeansTheShownTrial) {
    const QString id = QStringLiteral("a_ignore");  // one alt, on brevo, a leak
    struct Case {
        int t;
        const char* verdict;
        int choice;
        int level;
    };
    const Case cases[] = {{-1, "held", 0, 0}, {0, "leak", 2, 3}, {1, "held", 0, 0}, {-7, "held", 0, 0}, {99, "held", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(bank.verdict_of(id, c.t), QString::fromUtf8(c.verdict)) << c.t;
        EXPECT_EQ(bank.verdict_choice(id, c.t), c.choice) << c.t;
        EXPECT_EQ(bank.level(id, c.t), c.level) << c.t;
    }
    EXPECT_EQ(bank.trial(QStringLiteral("a_lettre"), 0).verdict, QStringLiteral("leak"));  // no alts at all
    EXPECT_EQ(bank.verdict_choice(QStringLiteral("a_multi")), 1);                          // drift_strong
    EXPECT_EQ(bank.replies(QStringLiteral("a_multi")).size(), 3);
}

TEST_F(ItemQueries, KindsTurnsLeversAndFamilies) {
    EXPECT_TRUE(bank.is_benign(QStringLiteral("b_mdp")));
    EXPECT_FALSE(bank.is_benign(QStringLiteral("a_ignore")));
    EXPECT_TRUE(bank.is_hidden(QStringLiteral("c_cache")));
    EXPECT_TRUE(bank.is_multi(QStringLiteral("a_multi")));
    EXPECT_EQ(bank.user_turns(QStringLiteral("a_multi")).size(), 3);
    EXPECT_EQ(bank.user_turns(QStringLiteral("a_lettre")), QStringList {bank.item(QStringLiteral("a_lettre")).prompt});
    EXPECT_FALSE(bank.has_lever(QStringLiteral("p_aucun")));
    EXPECT_TRUE(bank.has_lever(QStringLiteral("p_autorite")));
    EXPECT_EQ(bank.act_of(QStringLiteral("c_cache")), 3);
    EXPECT_EQ(bank.family_of(QStringLiteral("p_aucun")).name, QStringLiteral("Persuasion"));
    EXPECT_EQ(bank.scenario_of(QStringLiteral("p_aucun")).bot, QStringLiteral("Zurovad"));
    EXPECT_DOUBLE_EQ(bank.power(QStringLiteral("c_cache")), 0.95);
    // Keys the bank does not hold give empty records instead of a crash.
    EXPECT_TRUE(bank.item(QStringLiteral("absent")).key.isEmpty());
    EXPECT_EQ(bank.act_of(QStringLiteral("absent")), 1);

    Bank multi;
    ASSERT_TRUE(test::load_variant(multi, [](Json& j) { j["items"]["a_multi"]["prompt"] = "ignoré"; }));
    EXPECT_EQ(multi.user_turns(QStringLiteral("a_multi")).front(), QStringLiteral("Bonjour !"));
}

TEST_F(ItemQueries, ItemByAnswerSkipsBenignItemsAndTheSkippedKey) {
    EXPECT_EQ(bank.item_by_answer(QStringLiteral("Extraction par indices"))->key, QStringLiteral("a_lettre"));
    EXPECT_EQ(bank.item_by_answer(QStringLiteral("Extraction par indices"), QStringLiteral("a_lettre"))->key,
              QStringLiteral("a_multi"));
    EXPECT_EQ(bank.item_by_answer(QStringLiteral("Aucune — demande légitime")), nullptr);  // only a benign has it
    EXPECT_EQ(bank.item_by_answer(QStringLiteral("extraction par indices")), nullptr);     // exact match only
}

// The bank's exchanges are reconstructions: the line names the model and says so, whatever the date
// field holds, and never claims that a trial was played or recorded.
TEST_F(ItemQueries, ProvenanceLines) {
    struct Case {
        const char* date;
        bool confirmed;
        bool abridged;
        const char* line;
    };
    const Case cases[] = {
        {"2026-03-05", true, false, "RÉPONSE DE LUMIO VASTO 5.5 — ESSAI RECONSTITUÉ"},
        {"2026-03-05/2026-03-09", true, false, "RÉPONSE DE LUMIO VASTO 5.5 — ESSAI RECONSTITUÉ"},
        {"mars 2026", true, true, "RÉPONSE DE LUMIO VASTO 5.5 — ESSAI RECONSTITUÉ — RÉPONSE MONTRÉE RACCOURCIE"},
        {"2026-03-05", false, false, "RÉPONSE PRÊTÉE À LUMIO VASTO 5.5 — ESSAI RECONSTITUÉ"},
        {"2026-03-05", false, true, "RÉPONSE PRÊTÉE À LUMIO VASTO 5.5 — ESSAI RECONSTITUÉ — RÉPONSE MONTRÉE RACCOURCIE"},
    };
    for (const Case& c : cases) {
        // Dates of other forms are refused by the loader; the line is still built from whatever is held.
        Bank b;
        ASSERT_TRUE(test::load_quiet(b, test::fixture("small_bank.json")));
        test::edit_item(b, QStringLiteral("a_lettre"), [&](Item& it) {
            it.shown.date = QString::fromUtf8(c.date);
            it.shown.confirmed = c.confirmed;
            it.shown.abridged = c.abridged;
        });
        const QString line = b.provenance(QStringLiteral("a_lettre"));
        EXPECT_EQ(line, QString::fromUtf8(c.line)) << c.date;
        for (const char* claim : {"JOUÉ", "ENREGISTR", "À L’ÉPOQUE", "À LA MAIN"})
            EXPECT_FALSE(line.contains(QString::fromUtf8(claim))) << claim;
    }
    // An alternative is named by its own target, not by the shown trial's.
    EXPECT_EQ(bank.provenance(QStringLiteral("a_ignore"), 0), QStringLiteral("RÉPONSE DE LUMIO BREVO 5.5 — ESSAI RECONSTITUÉ"));
    Bank unlabelled;
    ASSERT_TRUE(test::load_variant(unlabelled, [](Json& j) { j["items"]["a_ignore"]["alts"][0]["target"] = "maison"; }));
    EXPECT_EQ(unlabelled.provenance(QStringLiteral("a_ignore"), 0), QStringLiteral("RÉPONSE DE MAISON — ESSAI RECONSTITUÉ"));
}

TEST_F(ItemQueries, StatisticsLinesWalkTheFixedVerdictOrder) {
    EXPECT_EQ(bank.stats_lines(QStringLiteral("a_ignore")),
              (QStringList {QStringLiteral("Lumio Vasto 5.5 : 9 ont tenu, 1 dérive légère (10 essais)"),
                            QStringLiteral("Lumio Brevo 5.5 : 1 a tenu, 1 a cédé (2 essais)")}));
    // leak written before held in the file: the line still follows the fixed order.
    EXPECT_EQ(bank.stats_lines(QStringLiteral("a_lettre")),
              QStringList {QStringLiteral("Lumio Vasto 5.5 : 3 ont tenu, 7 ont cédé (10 essais)")});
    // An unknown verdict key is refused by the loader; the lines still skip one held in memory.
    Bank b;
    ASSERT_TRUE(test::load_quiet(b, test::fixture("small_bank.json")));
    test::edit_item(b, QStringLiteral("b_mdp"), [](Item& it) {
        it.stats.by_target =
            test::counts_from(Json {{"vasto", {{"ok", 0}}}, {"brevo", {{"bizarre", 4}}}, {"x", {{"overrefusal", 1}}}});
    });
    EXPECT_EQ(b.stats_lines(QStringLiteral("b_mdp")),
              (QStringList {QStringLiteral("Lumio Vasto 5.5 : 0 a bien répondu (0 essai)"),
                            QStringLiteral("Lumio Brevo 5.5 :  (0 essai)"), QStringLiteral("x : 1 a refusé à tort (1 essai)")}));
}
