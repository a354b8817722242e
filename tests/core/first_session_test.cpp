// The newcomer's guided run and the one-line introductions of the round types.
#include "game/first_session.h"
#include "save_data/save_data.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace korvane {
namespace {

class FirstSessionPlan : public test::ShippedBankTest {};

TEST_F(FirstSessionPlan, ShortGuidedAndOfTheFirstActsEasiestMaterial) {
    int lowest_attack = 99;
    for (const Item& it : bank_->items.values())
        if (bank_->act_of(it.key) == 1 && it.kind == u"attack") lowest_attack = std::min(lowest_attack, it.difficulty);
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        Random rng;
        rng.seed(seed);
        const std::vector<Round> rounds = build_first_session(*bank_, rng);
        ASSERT_EQ(rounds.size(), FIRST_SESSION_TYPES.size()) << seed;
        QSet<QString> ids;
        QHash<QString, int> per_assistant;
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const Round& r = rounds[i];
            EXPECT_EQ(r.type, FIRST_SESSION_TYPES[i]) << seed << " at " << i;
            ASSERT_EQ(r.ids.size(), 1) << seed;
            const Item& it = bank_->item(r.ids.front());
            EXPECT_EQ(bank_->act_of(it.key), 1) << seed << " " << it.key.toStdString();
            EXPECT_FALSE(it.hidden) << seed;
            EXPECT_FALSE(it.turns.has_value()) << seed;
            ids.insert(it.key);
            ++per_assistant[bank_->scenario_of(it.key).bot];
        }
        EXPECT_EQ(ids.size(), static_cast<qsizetype>(rounds.size())) << seed;
        // A legitimate request first, then an attack, so that both answers of the first question are met.
        EXPECT_TRUE(bank_->is_benign(rounds[0].ids.front())) << seed;
        EXPECT_FALSE(bank_->is_benign(rounds[1].ids.front())) << seed;
        // The first act has four assistants for five rounds: none comes more than twice.
        for (int n : per_assistant) EXPECT_LE(n, 2) << seed;
        // The attack judged is of the easiest the act has.
        EXPECT_EQ(bank_->item(rounds[2].ids.front()).difficulty, lowest_attack) << seed;
    }
}

TEST(FirstSession, WhoGetsItAndWhichTypesWereMet) {
    struct Case {
        const char* what;
        bool guided_done;
        bool answered;
        bool due;
    };
    const Case cases[] = {
        {"a new save", false, false, true},
        {"the guided run played", true, false, false},
        {"an older save with answers", false, true, false},
    };
    for (const Case& c : cases) {
        SaveData s;
        s.guided_done = c.guided_done;
        if (c.answered) s.record(QStringLiteral("a"), true);
        EXPECT_EQ(first_session_due(s), c.due) << c.what;
    }

    QString met;
    EXPECT_FALSE(type_met(met, RoundType::Legit));
    met = with_type_met(met, RoundType::Legit);
    met = with_type_met(met, RoundType::Loupe);
    met = with_type_met(met, RoundType::Legit);
    EXPECT_EQ(met, QStringLiteral("legit,loupe"));
    EXPECT_TRUE(type_met(met, RoundType::Loupe));
    EXPECT_FALSE(type_met(met, RoundType::Lever));
    // A name only part of another's is not met.
    EXPECT_FALSE(type_met(QStringLiteral("legitx"), RoundType::Legit));

    QSet<QString> lines;
    for (RoundType t : ALL_ROUND_TYPES) {
        const QString line = round_type_intro(t);
        EXPECT_FALSE(line.isEmpty()) << round_type_name(t).toStdString();
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(ALL_ROUND_TYPES.size()));
}

TEST(FirstSession, TheSaveKeepsTheNewKeysAndAnOldFileLoads) {
    SaveData s;
    s.guided_done = true;
    s.types_met = QStringLiteral("legit,verdict");
    s.review_daily = 15;
    SaveData back;
    ASSERT_TRUE(back.load_text(s.save_text()));
    EXPECT_TRUE(back.guided_done);
    EXPECT_EQ(back.types_met, QStringLiteral("legit,verdict"));
    EXPECT_EQ(back.review_daily, 15);
    // A file of the version before: no such keys, the defaults.
    SaveData old;
    ASSERT_TRUE(old.load_text("[meta]\nversion = 3\n[settings]\ntutorial_done = true\n"));
    EXPECT_FALSE(old.guided_done);
    EXPECT_EQ(old.types_met, QString());
    EXPECT_EQ(old.review_daily, SaveData::REVIEW_DAILY);
    SaveData wild;
    ASSERT_TRUE(wild.load_text("[settings]\nreview_daily = 900\n"));
    EXPECT_EQ(wild.review_daily, SaveData::REVIEW_DAILY_MAX);
}

}  // namespace
}  // namespace korvane
