// The review's daily size: a pile longer than a day's review waits for the next days in the order it fell
// due, and the player is told when the items reviewed come back.
#include "bank/review.h"
#include "game/review_days.h"
#include "game/round_type.h"
#include "save_data/save_data.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

#include <QSet>

namespace korvane {
namespace {

TEST(ReviewDays, DailySizeAndSpread) {
    struct Case {
        qsizetype due;
        int daily;
        int today;
        std::vector<int> spread;
    };
    const Case cases[] = {
        {0, 10, 0, {}},           {3, 10, 3, {3}},         {10, 10, 10, {10}},
        {26, 10, 10, {10, 10, 6}}, {26, 25, 25, {25, 1}},  {7, 0, 1, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(review_rounds(c.due, c.daily), c.today) << c.due << " due at " << c.daily;
        EXPECT_EQ(review_spread(c.due, c.daily), c.spread) << c.due << " due at " << c.daily;
    }
    EXPECT_EQ(next_review_daily(10), 15);
    EXPECT_EQ(next_review_daily(25), 5);
    EXPECT_EQ(next_review_daily(12), 5);
}

TEST(ReviewDays, WhatTheEndOfAReviewSays) {
    OrderedMap<HistoryEntry> history;
    history.insert(QStringLiteral("a"), {0, 101, 1, 0});
    history.insert(QStringLiteral("b"), {1, 103, 1, 1});
    history.insert(QStringLiteral("c"), {0, 101, 2, 1});
    history.insert(QStringLiteral("d"), {2, 107, 2, 2});
    struct Case {
        QStringList ids;
        QString line;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, "Retour des entrées revues : 2 demain, 1 dans 3 jours, 1 dans 7 jours."},
        {{"d", "b", "b"}, "Retour des entrées revues : 1 dans 3 jours, 1 dans 7 jours."},
        {{"x"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(comeback_line(c.ids, history, 100), c.line) << c.ids.join(',').toStdString();

    EXPECT_EQ(backlog_line(0, 10), QString());
    EXPECT_EQ(backlog_line(1, 10), QStringLiteral("1 entrée reste à revoir : la prochaine révision la prend."));
    EXPECT_EQ(backlog_line(16, 10), QStringLiteral("16 entrées restent à revoir : à 10 manches par révision, il faut au "
                                                   "moins 2 révisions, les plus anciennes d’abord."));
}

class ReviewSpread : public test::ShippedBankTest {};

// Twenty-six items missed on two days, then a review a day at ten: the oldest come first, nothing is
// served twice, and the pile is gone on the third day.
TEST_F(ReviewSpread, ABacklogIsServedOverTheNextDaysOldestFirst) {
    SaveData save;
    QStringList first_day;
    QStringList second_day;
    for (const Item& it : bank_->items.values()) {
        if (first_day.size() < 13) first_day << it.key;
        else if (second_day.size() < 13) second_day << it.key;
    }
    save.today_override = 20000;
    for (const QString& id : first_day) save.record(id, false);
    save.today_override = 20001;
    for (const QString& id : second_day) save.record(id, false);
    QSet<QString> served;
    Random rng;
    rng.seed(5);
    for (int day = 0; day < 3; ++day) {
        save.today_override = 20002 + day;
        const QStringList due = save.due_ids();
        const std::vector<Round> rounds = build_review(*bank_, rng, due, {}, SaveData::REVIEW_DAILY);
        EXPECT_LE(rounds.size(), 10u) << "day " << day;
        for (const Round& r : rounds) {
            const QString id = r.stands_for.value_or(r.ids.front());
            EXPECT_FALSE(served.contains(id)) << id.toStdString() << " served twice";
            // The first day's misses pass before the second day's.
            if (served.size() < 13) {
                EXPECT_TRUE(first_day.contains(id)) << "day " << day << ": " << id.toStdString();
            }
            served.insert(id);
            save.record(id, true);
        }
    }
    EXPECT_EQ(served.size(), 26);
    save.today_override = 20004;
    for (const QString& id : save.due_ids()) EXPECT_FALSE(served.contains(id)) << id.toStdString();
}

}  // namespace
}  // namespace korvane
