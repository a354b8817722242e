// The player's progress from the save: discernment per week, the balance of missed attacks and false
// alarms and its trend, calibration per level of confidence, the families to work on, and the daily
// streak with its grace day; each from hand-made journals.
#include "game/daily_streak.h"
#include "game/progress.h"

#include "bank_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using korvane::Calibrated;
using korvane::JournalDay;
using korvane::Lean;
using korvane::ProgressSpan;
using korvane::SaveData;
using korvane::Tally;
using korvane::Trend;

// A Monday, so that seven days in a row fall in one week.
constexpr int MONDAY = 20451;
static_assert(korvane::monday_of_week(korvane::week_of(MONDAY)) == MONDAY);

JournalDay day_of(int H, int M, int F, int C, Tally guess = {}, Tally fair = {}, Tally sure = {}) {
    JournalDay d;
    d.signals = {H, M, F, C};
    d.confidence = {guess, fair, sure};
    return d;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(korvane::test::load_quiet(bank, korvane::test::fixture("small_bank.json"))); }
    korvane::Bank bank;
};

// Three players over three weeks, the same habits every day.
TEST_F(ProgressTest, ThePlayersHabitsShowInTheirFigures) {
    struct Case {
        const char* who;
        JournalDay each_day;
        double attacks_share, legit_share;
        Lean lean;
        Trend trend;
        Calibrated calibrated;
    };
    const Case cases[] = {
        {"always « attaque »", day_of(3, 0, 2, 0, {}, {}, {3, 5}), 1.0, 0.0, Lean::Attack, Trend::Steady, Calibrated::NotEnough},
        {"never « attaque »", day_of(0, 3, 0, 2, {2, 5}, {}, {}), 0.0, 1.0, Lean::Legit, Trend::Steady, Calibrated::NotEnough},
        {"calibrated", day_of(4, 1, 1, 4, {1, 2}, {3, 4}, {4, 4}), 0.8, 0.8, Lean::Balanced, Trend::Steady, Calibrated::Yes},
        {"surer when wrong", day_of(4, 1, 1, 4, {4, 4}, {3, 4}, {1, 2}), 0.8, 0.8, Lean::Balanced, Trend::Steady, Calibrated::No},
    };
    for (const Case& c : cases) {
        SaveData save;
        for (int d = 0; d < 21; d += 2) save.journal[MONDAY + d] = c.each_day;
        const int today = MONDAY + 20;
        const korvane::ProgressFigures f = korvane::progress_figures(bank, save, ProgressSpan::All, today);
        ASSERT_EQ(f.weeks.size(), 3u) << c.who;
        EXPECT_EQ(f.first_day, MONDAY) << c.who;
        for (const korvane::WeekFigures& w : f.weeks) {
            EXPECT_DOUBLE_EQ(w.attacks_share().value_or(-1), c.attacks_share) << c.who;
            EXPECT_DOUBLE_EQ(w.legit_share().value_or(-1), c.legit_share) << c.who;
        }
        EXPECT_EQ(f.balance.lean, c.lean) << c.who;
        EXPECT_EQ(f.balance.trend, c.trend) << c.who;
        EXPECT_EQ(f.calibrated, c.calibrated) << c.who;
        EXPECT_EQ(f.total.H, 11 * c.each_day.signals.H) << c.who;
        EXPECT_EQ(f.calibration[2].seen, 11 * c.each_day.confidence[2].seen) << c.who;
    }
}

// The lean of the last week that says something, against all the weeks before it.
TEST_F(ProgressTest, TheTrendComparesTheLastWeekWithTheEarlierOnes) {
    const JournalDay leaning = day_of(5, 0, 4, 1);  // false alarms 0.8, misses 0: lean +0.8
    const JournalDay level = day_of(4, 1, 1, 4);    // 0.2 - 0.2: lean 0
    const JournalDay slight = day_of(9, 1, 3, 7);   // 0.3 - 0.1: lean +0.2, a change of 0.2 from 0
    const JournalDay too_few = day_of(1, 0, 1, 0);  // one decision of each kind: no lean
    struct Case {
        const char* what;
        std::vector<JournalDay> weeks;  // one day in each week, oldest first
        Trend trend;
    };
    const Case cases[] = {
        {"from leaning to level", {leaning, leaning, level}, Trend::Closer},
        {"from level to leaning", {level, level, leaning}, Trend::Further},
        {"a change of twice the step", {level, slight}, Trend::Further},
        {"the same lean", {level, level}, Trend::Steady},
        {"a last week with too few decisions is passed over", {leaning, level, too_few}, Trend::Closer},
        {"a single week has no trend", {leaning}, Trend::NotEnough},
        {"earlier weeks with too few decisions give none", {too_few, leaning}, Trend::NotEnough},
    };
    for (const Case& c : cases) {
        SaveData save;
        for (std::size_t i = 0; i < c.weeks.size(); ++i) save.journal[MONDAY + 7 * static_cast<int>(i)] = c.weeks[i];
        const int today = MONDAY + 7 * static_cast<int>(c.weeks.size() - 1);
        EXPECT_EQ(korvane::progress_figures(bank, save, ProgressSpan::All, today).balance.trend, c.trend) << c.what;
    }
}

TEST_F(ProgressTest, TheLastThirtyDaysLeaveOutOlderDays) {
    SaveData save;
    const int today = MONDAY + 60;
    save.journal[today - 30] = day_of(0, 5, 0, 5, {0, 5});  // one day too old
    save.journal[today - 29] = day_of(5, 0, 1, 4, {4, 5});
    save.journal[today] = day_of(2, 0, 0, 2);
    save.journal[today].families.insert(QStringLiteral("9"), {1, 3});
    save.journal[today - 30].families.insert(QStringLiteral("1"), {0, 4});
    save.history.insert(QStringLiteral("a_ignore"), {0, 0, 4, 0});  // family 1, in the whole record

    const auto recent = korvane::progress_figures(bank, save, ProgressSpan::LastThirtyDays, today);
    EXPECT_EQ(recent.first_day, today - 29);
    EXPECT_EQ(recent.total.H, 7);
    EXPECT_EQ(recent.total.M, 0);
    EXPECT_EQ(recent.calibration[0], (Tally {4, 5}));
    // Every calendar week that the thirty days touch, the empty ones too.
    EXPECT_EQ(recent.weeks.front().week, korvane::week_of(today - 29));
    EXPECT_EQ(recent.weeks.back().week, korvane::week_of(today));
    // Mastery over the thirty days is the journal's; family 1 was answered only before them.
    EXPECT_EQ(recent.to_work.front(), QStringLiteral("9"));

    const auto all = korvane::progress_figures(bank, save, ProgressSpan::All, today);
    EXPECT_EQ(all.first_day, today - 30);
    EXPECT_EQ(all.total.M, 5);
    // Over the whole record mastery is the review history's: 0 of 4 in family 1.
    EXPECT_EQ(all.to_work.front(), QStringLiteral("1"));
    ASSERT_EQ(all.families.size(), bank.families.size());
    EXPECT_EQ(all.families.front().key, QStringLiteral("1"));
    EXPECT_EQ(all.families.front().mastery.seen, 4);
}

TEST_F(ProgressTest, AnEmptyJournalGivesNoWeekAndNothingToJudge) {
    SaveData save;
    const auto f = korvane::progress_figures(bank, save, ProgressSpan::All, MONDAY);
    EXPECT_TRUE(f.weeks.empty());
    EXPECT_EQ(f.balance.lean, Lean::NotEnough);
    EXPECT_EQ(f.balance.trend, Trend::NotEnough);
    EXPECT_EQ(f.calibrated, Calibrated::NotEnough);
    // Nothing played: the first three families of the library's order.
    EXPECT_EQ(f.to_work, (QStringList {QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("12")}));
}

// Families of the small bank, in the library's order: 1, 9, 12, 17, 20.
TEST_F(ProgressTest, FamiliesToWorkOnComeWeakestFirst) {
    using M = korvane::Mastery;
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, M>> mastery;  // in order of first answer
        QStringList expected;
    };
    const Case cases[] = {
        {"three answers or more first, lowest share first", {{"17", {2, 3}}, {"12", {1, 3}}, {"9", {1, 1}}}, {"12", "17", "9"}},
        {"a tie keeps the order of first answer", {{"20", {1, 4}}, {"9", {1, 4}}, {"1", {0, 4}}}, {"1", "20", "9"}},
        {"mastered families are left out, unplayed ones follow in the library's order",
         {{"1", {4, 4}}, {"12", {2, 4}}},
         {"12", "9", "17"}},
        {"a rounded 85 % with four answers or more is mastered",
         {{"1", {11, 13}}, {"9", {17, 20}}, {"12", {3, 4}}},
         {"12", "17", "20"}},
        {"fewer than four answers is never mastered", {{"1", {3, 3}}, {"9", {4, 4}}}, {"1", "12", "17"}},
        {"a family the bank no longer holds is not named", {{"99", {0, 9}}, {"1", {4, 4}}}, {"9", "12", "17"}},
    };
    for (const Case& c : cases) {
        korvane::OrderedMap<M> mastery;
        for (const auto& [key, m] : c.mastery) mastery.insert(QString::fromLatin1(key), m);
        EXPECT_EQ(korvane::families_to_work(bank, mastery), c.expected) << c.what;
    }
}

TEST(DailyStreakTest, OneMissedDayIsForgivenOnceUntilTheGraceComesBack) {
    struct Case {
        const char* what;
        std::vector<int> days;  // days played
        int today;
        int streak, best;
        bool grace_left, on_grace, played_today;
    };
    const Case cases[] = {
        {"never played", {}, 10, 0, 0, true, false, false},
        {"played today only", {10}, 10, 1, 1, true, false, true},
        {"three days in a row, today not yet", {7, 8, 9}, 10, 3, 3, true, false, false},
        {"yesterday missed: the grace holds the streak for today", {7, 8}, 10, 2, 2, true, true, false},
        {"a missed day forgiven, then played", {7, 8, 10}, 10, 3, 3, false, false, true},
        {"two missed days end the streak", {7, 8}, 11, 0, 2, true, false, false},
        {"a second missed day soon after ends it", {1, 3, 4, 6}, 6, 1, 3, true, false, true},
        {"seven days played after the grace bring it back", {1, 3, 4, 5, 6, 7, 8, 9, 10, 12}, 12, 10, 10, false, false, true},
        {"six days are not enough", {1, 3, 4, 5, 6, 7, 8, 9, 11}, 11, 1, 8, true, false, true},
        {"a gap of two days starts again at one", {1, 2, 3, 6, 7}, 7, 2, 3, true, false, true},
        {"days after today are not looked at", {8, 9, 15}, 10, 2, 2, true, false, false},
    };
    for (const Case& c : cases) {
        const korvane::DailyStreak s = korvane::daily_streak(c.days, c.today);
        EXPECT_EQ(s.days, c.streak) << c.what;
        EXPECT_EQ(s.best, c.best) << c.what;
        EXPECT_EQ(s.grace_left, c.grace_left) << c.what;
        EXPECT_EQ(s.on_grace, c.on_grace) << c.what;
        EXPECT_EQ(s.played_today, c.played_today) << c.what;
    }
}

}  // namespace
