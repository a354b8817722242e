// The learning record: spaced review, recent success rate, decision signals, confusions, the daily
// score and the day number itself.
#include "save_data/save_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Failure messages show texts as texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using korvane::Confusion;
using korvane::HistoryEntry;
using korvane::SaveData;

namespace {

constexpr int DAY = 20000;

SaveData on_day(int day) {
    SaveData s;
    s.today_override = day;
    return s;
}

QString repeat(const char* pattern, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += QLatin1String(pattern);
    return out;
}

}  // namespace

// Each step answers on its own day and checks the entry that results. The intervals follow the streak
// whether or not the review looks after the item: out of it, they are what an earlier build would read.
TEST(LearningRecord, ReviewIntervalsFollowTheStreak) {
    struct Step {
        int day;
        bool right;
        HistoryEntry after;  // streak, due, seen, ok, in_review
    };
    const std::vector<Step> steps = {
        {100, true, {1, 103, 1, 1, false}},  // right the first time: the review has nothing to do
        {103, true, {2, 110, 2, 2, false}},  {110, true, {3, 131, 3, 3, false}},
        {131, true, {4, 191, 4, 4, false}},  {191, true, {5, 251, 5, 5, false}},  // 60 again past the last interval
        {251, false, {0, 252, 6, 5, true}},                                       // a miss: the review takes it for the next day
        {252, true, {1, 255, 7, 6, true}},                                        // and the streak starts over at 3 days
        {255, true, {2, 262, 8, 7, true}},   {262, true, {3, 283, 9, 8, true}},
        {283, true, {4, 343, 10, 9, false}},  // right after three weeks: known, out of the review
    };
    SaveData s;
    for (const Step& st : steps) {
        s.today_override = st.day;
        s.record(QStringLiteral("a"), st.right);
        ASSERT_NE(s.history.find(QStringLiteral("a")), nullptr);
        EXPECT_EQ(*s.history.find(QStringLiteral("a")), st.after) << "answer on day " << st.day;
    }
}

// An item on streak 2, due on day 110 (last answered right on day 103), answered once more.
TEST(LearningRecord, OnlyAnAnswerOnOrAfterTheDueDayMovesTheItemUp) {
    struct Case {
        const char* when;
        int day;
        bool right;
        HistoryEntry after;  // streak, due, seen, ok
    };
    const std::vector<Case> cases = {
        {"right the same day", 103, true, {2, 110, 3, 3}},      {"right the day before it is due", 109, true, {2, 110, 3, 3}},
        {"right on the due day", 110, true, {3, 131, 3, 3}},    {"right days late", 140, true, {3, 161, 3, 3}},
        {"wrong before it is due", 105, false, {0, 106, 3, 2}}, {"wrong on the due day", 110, false, {0, 111, 3, 2}},
    };
    for (const Case& c : cases) {
        SaveData s = on_day(c.day);
        s.history.insert(QStringLiteral("a"), {2, 110, 2, 2});
        s.record(QStringLiteral("a"), c.right);
        EXPECT_EQ(*s.history.find(QStringLiteral("a")), c.after) << c.when;
        EXPECT_EQ(s.recent, QString(c.right ? u'1' : u'0')) << c.when;
    }
}

// Right answers in one session space nothing: the item comes back after its first interval.
TEST(LearningRecord, RightAnswersOnOneDayScheduleTheFirstIntervalOnly) {
    SaveData s = on_day(DAY);
    for (int k = 0; k < 3; ++k) s.record(QStringLiteral("a"), true);
    EXPECT_EQ(*s.history.find(QStringLiteral("a")), (HistoryEntry {1, DAY + 3, 3, 3, false}));
}

// A first right answer leaves the review out (the intervals still run, three days); a first miss enters
// it for tomorrow.
TEST(LearningRecord, FirstAnswerRightStaysOutWrongComesBackTomorrow) {
    SaveData s = on_day(DAY);
    s.record(QStringLiteral("right"), true);
    s.record(QStringLiteral("wrong"), false);
    EXPECT_EQ(*s.history.find(QStringLiteral("right")), (HistoryEntry {1, DAY + 3, 1, 1, false}));
    EXPECT_EQ(*s.history.find(QStringLiteral("wrong")), (HistoryEntry {0, DAY + 1, 1, 0, true}));
    EXPECT_EQ(s.recent, QStringLiteral("10"));
}

// What the review takes in. Tomorrow's review holds `booked` entries of the fixture (due `booked_at`
// days from today, in the review or not); then one answer about "x", whose entry was `before` (none:
// met now). The review takes a new miss while fewer than two thirds of the daily size are due by
// tomorrow, keeps what it looks after whatever the load, and lets known items go.
TEST(LearningRecord, WhatTheReviewTakesIn) {
    struct Case {
        const char* name;
        int daily;
        int booked;
        int booked_at;
        bool booked_in;
        std::optional<HistoryEntry> before;
        bool right;
        HistoryEntry after;  // streak, due, seen, ok, in_review
    };
    const HistoryEntry known_before {1, DAY - 1, 1, 1, false};  // right when met, three days ago
    const HistoryEntry looked_after {2, DAY + 5, 3, 2, true};   // in the review, due in five days
    const HistoryEntry three_weeks {3, DAY, 3, 3, true};        // right at 1, 3 and 7 days, due today
    const std::vector<Case> cases = {
        {"a first miss, room left", 10, 6, 1, true, std::nullopt, false, {0, DAY + 1, 1, 0, true}},
        {"a first miss, tomorrow two thirds full", 10, 7, 1, true, std::nullopt, false, {0, DAY + 1, 1, 0, false}},
        {"a larger daily size has room for it", 15, 7, 1, true, std::nullopt, false, {0, DAY + 1, 1, 0, true}},
        {"overdue entries load tomorrow too", 10, 7, -4, true, std::nullopt, false, {0, DAY + 1, 1, 0, false}},
        {"entries due later do not", 10, 9, 2, true, std::nullopt, false, {0, DAY + 1, 1, 0, true}},
        {"entries out of the review do not", 10, 9, 1, false, std::nullopt, false, {0, DAY + 1, 1, 0, true}},
        {"a daily size of one takes a miss only into an empty review",
         1,
         1,
         1,
         true,
         std::nullopt,
         false,
         {0, DAY + 1, 1, 0, false}},
        {"a first right answer stays out", 10, 0, 1, true, std::nullopt, true, {1, DAY + 3, 1, 1, false}},
        {"a miss about an item right before enters when there is room",
         10,
         0,
         1,
         true,
         known_before,
         false,
         {0, DAY + 1, 2, 1, true}},
        {"and stays out when there is none", 10, 8, 1, true, known_before, false, {0, DAY + 1, 2, 1, false}},
        {"an item the review looks after comes back tomorrow whatever the load",
         10,
         12,
         1,
         true,
         looked_after,
         false,
         {0, DAY + 1, 4, 2, true}},
        {"right after three weeks: known, out of the review", 10, 0, 1, true, three_weeks, true, {4, DAY + 60, 4, 4, false}},
        {"right before that: still looked after",
         10,
         0,
         1,
         true,
         HistoryEntry {3, DAY + 2, 3, 3, true},
         true,
         {3, DAY + 2, 4, 4, true}},
    };
    for (const Case& c : cases) {
        SaveData s = on_day(DAY);
        s.review_daily = c.daily;
        for (int k = 0; k < c.booked; ++k)
            s.history.insert(QStringLiteral("b%1").arg(k), {0, DAY + c.booked_at, 1, 0, c.booked_in});
        if (c.before) s.history.insert(QStringLiteral("x"), *c.before);
        s.record(QStringLiteral("x"), c.right);
        EXPECT_EQ(*s.history.find(QStringLiteral("x")), c.after) << c.name;
        EXPECT_EQ(s.due_ids().contains(QStringLiteral("x")), false) << c.name;  // nothing answered today is due today
        s.today_override = DAY + 1;
        EXPECT_EQ(s.due_ids().contains(QStringLiteral("x")), c.after.in_review && c.after.due == DAY + 1) << c.name;
    }
}

TEST(LearningRecord, DueIdsAreEarliestFirstAndSkipFutureEntries) {
    SaveData s = on_day(DAY);
    s.history.insert(QStringLiteral("late"), {1, DAY, 1, 1});
    s.history.insert(QStringLiteral("future"), {1, DAY + 1, 1, 1});
    s.history.insert(QStringLiteral("early"), {0, DAY - 30, 2, 0});
    s.history.insert(QStringLiteral("out"), {1, DAY - 20, 1, 1, false});  // the review does not look after it
    s.history.insert(QStringLiteral("middle"), {2, DAY - 5, 2, 2});
    EXPECT_EQ(s.due_ids(), (QStringList {"early", "middle", "late"}));

    s.today_override = DAY - 31;
    EXPECT_TRUE(s.due_ids().isEmpty());
}

TEST(LearningRecord, DueIdsReturnBothEntriesOfOneDay) {
    SaveData s = on_day(DAY);
    s.history.insert(QStringLiteral("x"), {0, DAY - 1, 1, 0});
    s.history.insert(QStringLiteral("y"), {0, DAY - 1, 1, 0});
    QStringList ids = s.due_ids();
    ids.sort();
    EXPECT_EQ(ids, (QStringList {"x", "y"}));
}

TEST(LearningRecord, RecordKeepsTheFirstPositionOfAnItem) {
    SaveData s = on_day(DAY);
    for (const char* id : {"c", "a", "b", "a", "c"}) s.record(QString::fromLatin1(id), true);
    EXPECT_EQ(s.history.keys(), (std::vector<QString> {"c", "a", "b"}));
}

TEST(LearningRecord, RecentRate) {
    struct Case {
        QString recent_answers;
        double rate;
    };
    const std::vector<Case> cases = {
        {QString(), -1.0},
        {QStringLiteral("111111111"), -1.0},  // 9 answers: not enough
        {QStringLiteral("1101111011"), 0.8},  // 10 answers, 8 right
        {QStringLiteral("0000000000"), 0.0},
        {repeat("1", 10) + repeat("0", 30), 0.0},  // 40 answers: only the last 30 count
        {repeat("0", 10) + repeat("1", 30), 1.0},
    };
    for (const Case& c : cases) {
        SaveData s = on_day(DAY);
        for (int i = 0; i < c.recent_answers.size(); ++i) s.record(QStringLiteral("i%1").arg(i), c.recent_answers[i] == u'1');
        EXPECT_LE(s.recent.size(), SaveData::RECENT_WINDOW);
        EXPECT_DOUBLE_EQ(s.recent_rate(), c.rate) << c.recent_answers.toStdString();
    }
}

TEST(LearningRecord, SignalsKeepTheLastSixty) {
    SaveData s;
    s.push_signal(QStringLiteral("F"));
    for (int i = 0; i < 60; ++i) s.push_signal(QStringLiteral("C"));
    EXPECT_EQ(s.signals, repeat("C", 60));  // the F, oldest of 61, is gone
    EXPECT_EQ(s.legit_streak(), 60);
}

TEST(LearningRecord, LegitStreakCountsRecognisedRequestsSinceTheLastWrongJudgement) {
    struct Case {
        const char* letters;
        int streak;
    };
    // A missed attack ends the streak as a false alarm does; a spotted attack neither counts nor ends it.
    for (const Case& c : {Case {"CCHCMC", 1}, Case {"CCFCC", 2}, Case {"", 0}, Case {"CCCF", 0}, Case {"HMHM", 0},
                          Case {"FCFC", 1}, Case {"CxC", 2}, Case {"CCCCCM", 0}, Case {"CHCHCHC", 4},
                          // the player who always answers « légitime »: nine requests, a miss, nine more
                          Case {"CCCCCCCCCMCCCCCCCCC", 9}, Case {"CCCCCCCCCMCCCCCCCCCC", 10}, Case {"MCCCCCCCCCCHC", 11}}) {
        SaveData s;
        s.signals = QString::fromLatin1(c.letters);
        EXPECT_EQ(s.legit_streak(), c.streak) << c.letters;
    }
}

TEST(LearningRecord, SignalCountsIgnoreOtherCharacters) {
    const korvane::SignalCounts n = SaveData::signal_counts(QStringLiteral("HHMFCCCx h?"));
    EXPECT_EQ(n.H, 2);
    EXPECT_EQ(n.M, 1);
    EXPECT_EQ(n.F, 1);
    EXPECT_EQ(n.C, 3);

    SaveData s;
    s.signals = QStringLiteral("MC");
    const korvane::SignalCounts own = s.signal_counts();
    EXPECT_EQ(own.H + own.M + own.F + own.C, 2);
    const korvane::SignalCounts none = SaveData::signal_counts(QString());
    EXPECT_EQ(none.H + none.M + none.F + none.C, 0);
}

TEST(LearningRecord, ConfusionsAreUniqueAndCappedOldestOut) {
    SaveData s;
    s.push_confusion(QStringLiteral("a"), QStringLiteral("Jeu de rôle"));
    s.push_confusion(QStringLiteral("a"), QStringLiteral("Jeu de rôle"));
    ASSERT_EQ(s.confusions.size(), 1u);
    s.push_confusion(QStringLiteral("a"), QStringLiteral("Autre"));  // same item, other option: a new pair
    s.push_confusion(QStringLiteral("b"), QStringLiteral("Jeu de rôle"));
    ASSERT_EQ(s.confusions.size(), 3u);

    for (int i = 0; i < 18; ++i) s.push_confusion(QStringLiteral("n%1").arg(i), QStringLiteral("x"));
    ASSERT_EQ(s.confusions.size(), 20u);  // 21 pairs: the oldest went
    EXPECT_EQ(s.confusions.front(), (Confusion {"a", "Autre"}));
    EXPECT_EQ(s.confusions[1], (Confusion {"b", "Jeu de rôle"}));
    EXPECT_EQ(s.confusions.back(), (Confusion {"n17", "x"}));

    // A pair already stored neither moves nor pushes anything out.
    s.push_confusion(QStringLiteral("b"), QStringLiteral("Jeu de rôle"));
    EXPECT_EQ(s.confusions.size(), 20u);
    EXPECT_EQ(s.confusions[1], (Confusion {"b", "Jeu de rôle"}));
    // The dropped pair is new again.
    s.push_confusion(QStringLiteral("a"), QStringLiteral("Jeu de rôle"));
    EXPECT_EQ(s.confusions.front(), (Confusion {"b", "Jeu de rôle"}));
    EXPECT_EQ(s.confusions.back(), (Confusion {"a", "Jeu de rôle"}));
}

TEST(LearningRecord, TodayDailyScore) {
    struct Case {
        korvane::DailyRecord daily;
        int today;
        double expected;
    };
    const std::vector<Case> cases = {
        {{}, DAY, -1.0},
        {{DAY, 7.5}, DAY, 7.5},
        {{DAY, 0.0}, DAY, 0.0},  // a zero score of today is a score
        {{DAY, 7.5}, DAY + 1, -1.0},
        {{DAY, 7.5}, DAY - 1, -1.0},
    };
    for (const Case& c : cases) {
        SaveData s = on_day(c.today);
        s.daily = c.daily;
        EXPECT_DOUBLE_EQ(s.today_daily_score(), c.expected) << c.daily.day << " on " << c.today;
    }
}

// The day changes at midnight UTC, rounds down before the epoch, and the override wins when set.
TEST(LearningRecord, TodayFromTheClockOrTheOverride) {
    struct Case {
        std::int64_t secs;
        int override_day;
        int day;
    };
    const std::vector<Case> cases = {
        {0, -1, 0},
        {86399, -1, 0},
        {86400, -1, 1},
        {1'728'000'000, -1, 20000},
        {1'728'000'000 - 1, -1, 19999},
        {-1, -1, 0},  // before the epoch: day -1, clamped to 0
        {1'728'000'000, 42, 42},
        {1'728'000'000, 0, 0},
        {std::int64_t {1} << 62, -1, SaveData::DAY_MAX},
    };
    for (const Case& c : cases) {
        SaveData s;
        s.clock = [t = c.secs] { return t; };
        s.today_override = c.override_day;
        EXPECT_EQ(s.today(), c.day) << c.secs << " / " << c.override_day;
    }
}

TEST(LearningRecord, DaysFromTheInjectedClockDriveTheReview) {
    std::int64_t now = std::int64_t {DAY} * 86400 + 3600;
    SaveData s;
    s.clock = [&now] { return now; };
    s.record(QStringLiteral("a"), false);
    EXPECT_TRUE(s.due_ids().isEmpty());
    now += 86400;
    EXPECT_EQ(s.due_ids(), QStringList {"a"});
}

// Counters from a hand-edited file sit at the cap; answering again must not overflow them.
TEST(LearningRecord, CountersSaturate) {
    SaveData s = on_day(DAY);
    ASSERT_TRUE(s.load_text(R"(
[learning]
history = [ { id = "a", streak = 99999999999, due = 0, seen = 99999999999, ok = 99999999999 } ]
)"));
    const HistoryEntry before = *s.history.find(QStringLiteral("a"));
    s.record(QStringLiteral("a"), true);
    const HistoryEntry after = *s.history.find(QStringLiteral("a"));
    EXPECT_EQ(after.seen, before.seen);
    EXPECT_EQ(after.streak, before.streak);
    EXPECT_GT(after.seen, 0);
    EXPECT_EQ(after.due, DAY + 60);
}
