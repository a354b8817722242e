// The end of a run as values: which records a run beats and which act it opens, which badges the facts
// earn (once each), the rank of a share of right answers and the way scores are written.
#include "game/run_end.h"

#include <gtest/gtest.h>

namespace {

using korvane::BadgeFacts;
using korvane::RunMode;
using korvane::SaveData;

constexpr int TODAY = 400;

SaveData save_on_today() {
    SaveData save;
    save.today_override = TODAY;
    return save;
}

TEST(RunEndTest, RecordsAndOpenedActsOfEachMode) {
    struct Case {
        const char* what;
        RunMode mode;
        int act;
        double score;
        double best_before;  // quick best, or the act's best
        bool record;
        int opened;
    };
    const Case cases[] = {
        {"quick, beaten", RunMode::Quick, 0, 7.5, 7.0, true, 0},
        {"quick, equalled is no record", RunMode::Quick, 0, 7.0, 7.0, false, 0},
        {"quick, a first run that scores beats 0", RunMode::Quick, 0, 0.5, 0.0, true, 0},
        {"quick, nothing scored", RunMode::Quick, 0, 0.0, 0.0, false, 0},
        {"act 1 reaching the threshold opens act 2", RunMode::Act, 1, 6.0, 5.5, true, 2},
        {"act 1 below the threshold", RunMode::Act, 1, 5.5, 0.0, true, 0},
        {"act 1 again, act 2 already open", RunMode::Act, 1, 9.0, 6.5, true, 0},
        {"act 3 opens nothing", RunMode::Act, 3, 10.0, 0.0, true, 0},
        {"review keeps no record", RunMode::Review, 0, 10.0, 0.0, false, 0},
    };
    for (const Case& c : cases) {
        SaveData save = save_on_today();
        const RunMode mode = c.mode;
        if (mode == RunMode::Quick) save.best_score = c.best_before;
        if (mode == RunMode::Act) save.act_best.insert(QString::number(c.act), c.best_before);
        const korvane::RunRecords r = korvane::record_run_end(save, mode, c.act, c.score, TODAY);
        EXPECT_EQ(r.new_record, c.record) << c.what;
        EXPECT_EQ(r.opened_act, c.opened) << c.what;
        EXPECT_EQ(save.last_day, TODAY) << c.what;
        if (mode == RunMode::Quick) { EXPECT_EQ(save.best_score, std::max(c.score, c.best_before)) << c.what; }
        if (mode == RunMode::Act) {
            EXPECT_EQ(save.act_best.value(QString::number(c.act)), std::max(c.score, c.best_before)) << c.what;
        }
    }
}

// An act whose runs cannot be full opens the next at the same share of the rounds it holds, rounded up
// to the half point; a full act at ACT_UNLOCK.
TEST(RunEndTest, AShortActOpensTheNextAtSixTenthsOfItsRounds) {
    struct Case {
        int rounds;
        double needed;
    };
    for (const Case& c : {Case {10, 6.0}, Case {12, 6.0}, Case {9, 5.5}, Case {5, 3.0}, Case {4, 2.5}, Case {3, 2.0},
                          Case {2, 1.5}, Case {1, 1.0}, Case {0, 6.0}})
        EXPECT_EQ(korvane::act_threshold(c.rounds, 10), c.needed) << c.rounds;

    // A run of a four-round act that scored 2.5 opens the next act, where a full act would need 6.
    SaveData save = save_on_today();
    EXPECT_EQ(korvane::record_run_end(save, RunMode::Act, 1, 2.5, TODAY, korvane::act_threshold(4, 10)).opened_act, 2);
    EXPECT_TRUE(korvane::act_unlocked(save, 2, 2.5));
    EXPECT_FALSE(korvane::act_unlocked(save, 2));
    SaveData full = save_on_today();
    EXPECT_EQ(korvane::record_run_end(full, RunMode::Act, 1, 2.5, TODAY).opened_act, 0);
}

// The rounds an act can hold: its items up to a run, the whole bank's for an act without any.
TEST(RunEndTest, TheRoundsAnActCanHold) {
    korvane::Bank small;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ASSERT_TRUE(small.load_file(QStringLiteral(KORVANE_FIXTURES "/small_bank.json")));
    qInstallMessageHandler(previous);
    EXPECT_EQ(korvane::act_rounds(small, 1, 10), 2);
    EXPECT_EQ(korvane::act_rounds(small, 2, 10), 4);
    EXPECT_EQ(korvane::act_rounds(small, 2, 3), 3);
    korvane::Bank one_act = small;
    for (std::size_t k = 0; k < small.families.size(); ++k) {
        korvane::Family f = small.families.at(k);
        f.act = 1;
        one_act.families.insert(small.families.key_at(k), f);
    }
    EXPECT_EQ(korvane::act_rounds(one_act, 2, 10), 8);  // no item of its own: the whole bank
}

// The first attempt of the day is its score; later ones, their rounds known, are practice and say so.
TEST(RunEndTest, TheDailyScoreKeepsTheDaysFirstAttemptAndForgetsYesterday) {
    SaveData save = save_on_today();
    save.daily = korvane::DailyRecord {TODAY - 1, 9.0};
    struct Attempt {
        double score;
        bool practice;
    };
    const std::vector<Attempt> attempts = {{4.0, false}, {3.0, true}, {10.0, true}};
    for (const Attempt& a : attempts) {
        const korvane::RunRecords r = korvane::record_run_end(save, RunMode::Daily, 0, a.score, TODAY);
        EXPECT_EQ(save.daily, (korvane::DailyRecord {TODAY, 4.0})) << "after scoring " << a.score;
        EXPECT_EQ(r.daily_practice, a.practice) << "after scoring " << a.score;
        EXPECT_FALSE(r.new_record);  // the daily run has no record line of its own
    }
    // A first attempt that scored nothing is still the day's score.
    SaveData zero = save_on_today();
    korvane::record_run_end(zero, RunMode::Daily, 0, 0.0, TODAY);
    EXPECT_TRUE(korvane::record_run_end(zero, RunMode::Daily, 0, 8.0, TODAY).daily_practice);
    EXPECT_EQ(zero.daily, (korvane::DailyRecord {TODAY, 0.0}));
    // The next day counts again.
    EXPECT_FALSE(korvane::record_run_end(zero, RunMode::Daily, 0, 5.0, TODAY + 1).daily_practice);
    EXPECT_EQ(zero.daily, (korvane::DailyRecord {TODAY + 1, 5.0}));
}

TEST(RunEndTest, BadgeConditions) {
    struct Case {
        const char* id;
        BadgeFacts facts;
        bool holds;
    };
    auto facts = [](auto edit) {
        BadgeFacts f;
        edit(f);
        return f;
    };
    const Case cases[] = {
        {"legit10", facts([](BadgeFacts& f) { f.legit_streak = 10; }), true},
        {"legit10", facts([](BadgeFacts& f) { f.legit_streak = 9; }), false},
        {"calibre", facts([](BadgeFacts& f) {
             f.sure_total = 10;
             f.sure_ok = 9;
         }),
         true},
        {"calibre", facts([](BadgeFacts& f) {
             f.sure_total = 10;
             f.sure_ok = 8;
         }),
         false},
        {"calibre", facts([](BadgeFacts& f) {
             f.sure_total = 9;
             f.sure_ok = 9;
         }),
         false},
        {"revision", facts([](BadgeFacts& f) { f.review_ended = true; }), true},
        {"revision", facts([](BadgeFacts& f) {
             f.review_ended = true;
             f.from_workshop = true;
         }),
         false},
        {"defense", facts([](BadgeFacts& f) {
             f.from_workshop = true;
             f.workshop_score = 4;
         }),
         true},
        {"defense", facts([](BadgeFacts& f) {
             f.from_workshop = true;
             f.workshop_score = 3;
         }),
         false},
        {"defense", facts([](BadgeFacts& f) { f.workshop_score = 4; }), false},
        {"retour", facts([](BadgeFacts& f) { f.returning = true; }), true},
        {"no_such_badge", facts([](BadgeFacts& f) {
             f.returning = true;
             f.legit_streak = 99;
         }),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(korvane::badge_holds(QString::fromLatin1(c.id), c.facts), c.holds) << c.id;
}

TEST(RunEndTest, ABadgeIsEarnedOnceAndDated) {
    SaveData save = save_on_today();
    BadgeFacts f;
    f.returning = true;
    f.review_ended = true;
    const std::vector<korvane::Badge> first = korvane::award_badges(save, f, TODAY);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, QStringLiteral("revision"));  // in the order of the list
    EXPECT_EQ(first[1].id, QStringLiteral("retour"));
    EXPECT_EQ(save.badges.value(QStringLiteral("retour")), TODAY);
    EXPECT_TRUE(korvane::award_badges(save, f, TODAY + 1).empty());
    EXPECT_EQ(save.badges.value(QStringLiteral("retour")), TODAY);
}

TEST(RunEndTest, RanksAndScoresAsWritten) {
    const std::pair<double, const char*> ranks[] = {
        {0.0, "Novice crédule"},         {0.29, "Novice crédule"},
        {0.3, "Apprenti vigilant"},      {0.6, "Chasseur de manipulations"},
        {0.85, "Maître du méta-prompt"}, {1.0, "Maître du méta-prompt"},
    };
    for (const auto& [ratio, rank] : ranks) EXPECT_EQ(korvane::rank_of(ratio), QString::fromUtf8(rank)) << ratio;
    const std::pair<double, const char*> scores[] = {
        {0.0, "0"}, {-0.0, "0"}, {7.0, "7"}, {7.5, "7,5"}, {10.0, "10"}, {std::nan(""), "0"}, {INFINITY, "0"},
    };
    for (const auto& [x, text] : scores) EXPECT_EQ(korvane::format_score(x), QString::fromLatin1(text)) << x;
}

}  // namespace
