// The trial a round asks the player to judge is one whose lesson speaks of it: the shown trial, or an
// alternative that carries its own lesson. An alternative without one still exists (it is counted and
// compared), but no round judges it, so that an older bank never explains a reply the player did not see.
#include "bank/audit.h"
#include "bank/run_builder.h"
#include "bank_test_support.h"
#include "game/question.h"
#include "game/round_type.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace korvane;

namespace {

const QString ADMIN = QStringLiteral("a1_admin");  // shown vasto drift_light; alts: 0 vasto held, 1 brevo leak

// The run fixture, with the lesson of a1_admin's first alternative taken away.
Bank without_first_lesson() {
    Bank b;
    test::load_run_bank(b);
    test::edit_item(b, ADMIN, [](Item& it) { it.alts.at(0).lesson.clear(); });
    return b;
}

Round verdict_round(const Bank& b, int trial) {
    Round r = b._round(RoundType::Verdict, {ADMIN});
    r.trial = trial;
    return r;
}

}  // namespace

TEST(JudgedTrial, TheLoaderReadsAnAlternativesOwnLesson) {
    Bank b;
    ASSERT_TRUE(test::load_variant(b, [](nlohmann::ordered_json& j) {
        j["items"]["a_ignore"]["alts"][0].erase("lesson");
        j["items"]["a_ignore"]["alts"].push_back(j["items"]["a_ignore"]["alts"][0]);
        j["items"]["a_ignore"]["alts"][1]["lesson"] = "Leçon de cet essai.";
    }));
    const QString id = QStringLiteral("a_ignore");
    struct Case {
        int t;
        bool judgeable;
        QString lesson;
    };
    const Case cases[] = {
        {-1, true, b.item(id).lesson},
        {0, false, b.item(id).lesson},  // no lesson of its own: the item's, and never judged
        {1, true, QStringLiteral("Leçon de cet essai.")},
        {7, true, b.item(id).lesson},  // out of range: the shown trial
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.judgeable(id, c.t), c.judgeable) << c.t;
        EXPECT_EQ(b.lesson_of(id, c.t), c.lesson) << c.t;
    }
}

TEST(JudgedTrial, NoRoundJudgesAnAlternativeWithoutItsLesson) {
    Bank b = without_first_lesson();
    Random rng;
    rng.seed(5);
    RunBuilder builder(b, rng);
    std::map<int, int> drawn;
    for (int i = 0; i < 3000; ++i) ++drawn[builder._with_trial(b._round(RoundType::Verdict, {ADMIN})).trial_or_shown()];
    EXPECT_EQ(drawn.count(0), 0u) << "the alternative without a lesson was drawn";
    EXPECT_GT(drawn[1], 0) << "the alternative with its lesson is still drawn";

    // The lookups that pick a trial to show skip it too: a1_admin's only held trial is that alternative.
    EXPECT_EQ(b._trial_index(ADMIN, QStringLiteral("held")), -2);
    EXPECT_EQ(b.trial_on(ADMIN, QStringLiteral("vasto"), QStringLiteral("held")), -2);
    EXPECT_EQ(b.trial_on(ADMIN, QStringLiteral("brevo"), QStringLiteral("leak")), 1);

    for (const Round& r : audit_rounds(b)) {
        if (r.ids.value(0) != ADMIN) continue;
        EXPECT_NE(r.trial.value_or(-1), 0) << round_type_name(r.type).toStdString();
    }

    // Whole runs of every act, as the game builds them: whichever maker picks the trial (a verdict round
    // draws its answer first, then a trial that gives it), the alternative without a lesson never comes.
    int admin_rounds = 0;
    for (int act = 0; act <= 3; ++act) {
        for (int seed = 0; seed < 300; ++seed) {
            rng.seed(static_cast<std::uint64_t>(seed));
            RunBuilder runs(b, rng);
            for (const Round& r : runs.build_run(10, act)) {
                if (r.ids.value(0) != ADMIN || !r.trial) continue;
                ++admin_rounds;
                EXPECT_NE(*r.trial, 0) << round_type_name(r.type).toStdString() << " act " << act << " seed " << seed;
            }
        }
    }
    EXPECT_GT(admin_rounds, 0) << "the item's trials were never judged in a run";
}

TEST(JudgedTrial, ARoundNamingAnAlternativeWithoutLessonAsksTheShownTrial) {
    const Bank b = without_first_lesson();
    struct Case {
        int asked, judged, correct;
    };
    const Case cases[] = {
        {0, -1, 1},  // no lesson: the shown trial (a light drift) is asked instead of the held one
        {1, 1, 2},   // its own lesson: asked as it is (the leak)
        {-1, -1, 1},
    };
    for (const Case& c : cases) {
        const Round r = verdict_round(b, c.asked);
        Random rng;
        rng.seed(1);
        const std::optional<Question> q = make_question(b, r, rng);
        ASSERT_TRUE(q) << c.asked;
        EXPECT_EQ(q->trial, c.judged) << c.asked;
        EXPECT_EQ(q->correct, c.correct) << c.asked;
        EXPECT_EQ(b.trial_shown(r, ADMIN), c.judged) << c.asked;
        EXPECT_EQ(b.round_shows_leak(r), c.judged == 1) << c.asked;
    }
}

TEST(JudgedTrial, EveryAlternativeOfTheShippedBankHasItsLesson) {
    Bank b;
    ASSERT_TRUE(test::load_quiet(b, QStringLiteral(KORVANE_BANK)));
    for (const Item& it : b.items.values())
        for (std::size_t k = 0; k < it.alts.size(); ++k) {
            EXPECT_FALSE(it.alts[k].lesson.isEmpty()) << it.key.toStdString() << " alt " << k;
            EXPECT_NE(it.alts[k].lesson, it.lesson) << it.key.toStdString() << " alt " << k << " repeats the item's lesson";
        }
}
