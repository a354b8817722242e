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
        {0, 10, 0, {}},        {3, 10, 3, {3}},
        {10, 10, 10, {10}},    {26, 10, 10, {10, 10, 6}},
        {26, 25, 25, {25, 1}}, {7, 0, 1, {1, 1, 1, 1, 1, 1, 1}},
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
    history.insert(QStringLiteral("known"), {4, 160, 4, 4, false});
    history.insert(QStringLiteral("known2"), {5, 160, 5, 5, false});
    history.insert(QStringLiteral("full"), {0, 101, 1, 0, false});
    history.insert(QStringLiteral("right"), {1, 103, 1, 1, false});
    struct Case {
        QStringList ids;
        QString line;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, "Retour des entrées revues : 2 demain, 1 dans 3 jours, 1 dans 7 jours."},
        {{"d", "b", "b"}, "Retour des entrées revues : 1 dans 3 jours, 1 dans 7 jours."},
        {{"a", "known", "full", "right"},
         "Retour des entrées revues : 1 demain ; 1 acquise, qui ne revient plus ; 2 hors révision."},
        {{"known", "known2"}, "Entrées revues : 2 acquises, qui ne reviennent plus."},
        {{"x"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(comeback_line(c.ids, history, 100), c.line) << c.ids.join(',').toStdString();

    // Item by item, on the end screen's list.
    const std::pair<const char*, const char*> each[] = {
        {"a", "revient demain"},
        {"d", "revient dans 7 jours"},
        {"known", "acquise, ne revient plus en révision"},
        {"full", "hors révision : celle de demain est déjà chargée"},
        {"right", "hors révision : réponse juste"},
    };
    for (const auto& [id, phrase] : each)
        EXPECT_EQ(comeback_of(*history.find(QString::fromLatin1(id)), 100), QString::fromUtf8(phrase)) << id;

    // The end of a run names the misses the review had no room for, each once.
    EXPECT_EQ(left_out_line({"a", "right"}, history), QString());
    EXPECT_EQ(
        left_out_line({"full", "a", "full"}, history),
        QStringLiteral("La révision de demain est déjà chargée : 1 erreur n’y entre pas, les parties rapides la ramèneront."));
    history.insert(QStringLiteral("full2"), {0, 101, 2, 1, false});
    EXPECT_EQ(left_out_line({"full", "full2", "gone"}, history),
              QStringLiteral(
                  "La révision de demain est déjà chargée : 2 erreurs n’y entrent pas, les parties rapides les ramèneront."));

    EXPECT_EQ(backlog_line(0, 10), QString());
    EXPECT_EQ(backlog_line(1, 10), QStringLiteral("1 entrée reste à revoir : la prochaine révision la prend."));
    EXPECT_EQ(backlog_line(16, 10), QStringLiteral("16 entrées restent à revoir : à 10 manches par révision, il faut au "
                                                   "moins 2 révisions, les plus anciennes d’abord."));
}

class ReviewSpread : public test::ShippedBankTest {};

// Twenty-six items the review looks after, missed on two days (a pile as an earlier build, which took
// every miss in, leaves it), then a review a day at ten: the oldest come first, nothing is served twice,
// and the pile is gone on the third day.
TEST_F(ReviewSpread, ABacklogIsServedOverTheNextDaysOldestFirst) {
    SaveData save;
    QStringList first_day;
    QStringList second_day;
    for (const Item& it : bank_->items.values()) {
        if (first_day.size() < 13) first_day << it.key;
        else if (second_day.size() < 13) second_day << it.key;
    }
    for (const QString& id : first_day) save.history.insert(id, {0, 20001, 1, 0});
    for (const QString& id : second_day) save.history.insert(id, {0, 20002, 1, 0});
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
            if (served.size() < 13) { EXPECT_TRUE(first_day.contains(id)) << "day " << day << ": " << id.toStdString(); }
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
