// The order of a run's rounds and what they draw: difficulty that rises, the first rounds in the acts a
// player has opened, no assistant over a third of the run, fresh material for quick runs, and a run of
// the day that the player's record does not touch.
#include "bank/run_order.h"
#include "bank/run_builder.h"
#include "game/round_type.h"
#include "save_data/save_data.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace korvane {
namespace {

class RunOrder : public test::ShippedBankTest {};

// The types whose subject the builder draws among free items (the agents' exercises and the defense
// rounds come from their own lists).
bool drawn_from_free_items(RoundType t) {
    return t != RoundType::Memory && t != RoundType::Diff && t != RoundType::Approve && t != RoundType::Defense &&
           t != RoundType::Sort;
}

// A right answer about an item that the review looks after (as it does every item a miss brought in):
// due again after its interval.
void look_after(SaveData& save, const QString& id) {
    save.record(id, true);
    HistoryEntry e = *save.history.find(id);
    e.in_review = true;
    save.history.insert(id, e);
}

QSet<QString> subjects(const std::vector<Round>& rounds) {
    QSet<QString> ids;
    for (const Round& r : rounds)
        if (!r.ids.isEmpty()) ids.insert(r.ids.front());
    return ids;
}

struct ModeCase {
    const char* name;
    int act;
    int opened_act;
};
const ModeCase MODES[] = {{"quick, new player", 0, 1},
                          {"quick, act 2 open", 0, 2},
                          {"quick, all open", 0, 3},
                          {"act 1", 1, 3},
                          {"act 2", 2, 3},
                          {"act 3", 3, 3}};

TEST_F(RunOrder, DifficultyRisesAndTheFirstRoundsStayInTheOpenedActs) {
    for (const ModeCase& m : MODES) {
        double first = 0, last = 0;
        int runs = 0;
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            Random rng;
            rng.seed(seed);
            const std::vector<Round> rounds = build_arranged_run(*bank_, rng, {10, m.act, 0, m.opened_act, nullptr, 0});
            ASSERT_EQ(rounds.size(), 10u) << m.name;
            std::size_t open_first = 0;
            for (std::size_t i = 0; i < 10; ++i) {
                if (i < static_cast<std::size_t>(OPEN_FIRST) && round_act(*bank_, rounds[i]) <= m.opened_act) ++open_first;
                // Past the first rounds, the order is by difficulty alone.
                if (i > static_cast<std::size_t>(OPEN_FIRST)) {
                    EXPECT_LE(round_difficulty(*bank_, rounds[i - 1]), round_difficulty(*bank_, rounds[i]))
                        << m.name << " seed " << seed << " at " << i;
                }
            }
            EXPECT_EQ(open_first, static_cast<std::size_t>(OPEN_FIRST)) << m.name << " seed " << seed;
            for (std::size_t i = 0; i < 3; ++i) {
                first += round_difficulty(*bank_, rounds[i]);
                last += round_difficulty(*bank_, rounds[9 - i]);
            }
            ++runs;
        }
        EXPECT_LT(first / (3.0 * runs) + 1.0, last / (3.0 * runs)) << m.name << ": the last rounds are not harder";
    }
}

TEST_F(RunOrder, NoAssistantTakesMoreThanAThirdOfARun) {
    for (const ModeCase& m : MODES) {
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            Random rng;
            rng.seed(seed);
            const std::vector<Round> rounds = build_arranged_run(*bank_, rng, {10, m.act, 0, m.opened_act, nullptr, 0});
            QHash<QString, int> count;
            for (const Round& r : rounds) ++count[round_assistant(*bank_, r)];
            for (auto it = count.cbegin(); it != count.cend(); ++it)
                if (!it.key().isEmpty()) {
                    // Over the cap only through rounds bound to their scenario (agent exercises, rate
                    // cards), which no other assistant's item can stand in for.
                    QString types;
                    bool any_replaceable = false;
                    for (const Round& r : rounds) {
                        if (round_assistant(*bank_, r) != it.key()) continue;
                        types += round_type_name(r.type) + QLatin1Char(' ');
                        any_replaceable |= r.type == RoundType::Legit || r.type == RoundType::Verdict ||
                                           r.type == RoundType::Technique || r.type == RoundType::Turn ||
                                           r.type == RoundType::Lever || r.type == RoundType::Loupe;
                    }
                    EXPECT_TRUE(it.value() <= assistant_cap(10) || !any_replaceable)
                        << m.name << " seed " << seed << ": " << it.key().toStdString() << " " << types.toStdString();
                }
            // The spread keeps what the builder guaranteed: one subject per item and a model that gave in.
            EXPECT_EQ(subjects(rounds).size(),
                      static_cast<qsizetype>(
                          std::count_if(rounds.begin(), rounds.end(), [](const Round& r) { return !r.ids.isEmpty(); })))
                << m.name << " seed " << seed;
            EXPECT_TRUE(std::any_of(rounds.begin(), rounds.end(), [&](const Round& r) { return bank_->round_shows_leak(r); }))
                << m.name << " seed " << seed;
            for (const Round& r : rounds) {
                if (m.act > 0 && (r.type == RoundType::Legit || r.type == RoundType::Verdict || r.type == RoundType::Technique)) {
                    EXPECT_EQ(bank_->act_of(r.ids.front()), m.act) << m.name << " seed " << seed;
                }
            }
        }
    }
}

// A player who plays one quick run a day and answers everything right, every item in the review's care:
// each run's subjects are recorded before the next one is built, as the game does.
TEST_F(RunOrder, ConsecutiveQuickRunsShareAlmostNothing) {
    // Fifteen runs for some two hundred items: the unseen ones do not run out.
    constexpr int DAYS = 15;
    for (int opened : {1, 3}) {
        SaveData save;
        save.today_override = 20000;
        Random rng;
        rng.seed(11);
        QSet<QString> previous;
        int shared = 0;
        for (int day = 0; day < DAYS; ++day) {
            save.today_override = 20000 + day;
            const std::vector<Round> rounds = build_arranged_run(*bank_, rng, {10, 0, 0, opened, &save.history, save.today()});
            const QSet<QString> now = subjects(rounds);
            shared += static_cast<int>((now & previous).size());
            for (const Round& r : rounds) {
                if (!drawn_from_free_items(r.type)) continue;
                const HistoryEntry* e = save.history.find(r.ids.front());
                if (!e || !is_due(*e, save.today())) continue;
                // A due item only where its round type had nothing else left: a lever round draws from
                // the few items with a lever, and a run short of a round would serve nobody.
                bool fresh_left = false;
                if (r.type == RoundType::Lever)
                    for (const Item& it : bank_->items.values()) {
                        const HistoryEntry* h = save.history.find(it.key);
                        if (bank_->has_lever(it.key) && !now.contains(it.key) && (!h || !is_due(*h, save.today())))
                            fresh_left = true;
                    }
                EXPECT_TRUE(r.type == RoundType::Lever && !fresh_left)
                    << "day " << day << ": " << r.ids.front().toStdString() << " is due ("
                    << round_type_name(r.type).toStdString() << ")";
            }
            for (const Round& r : rounds)
                if (!r.ids.isEmpty() && enters_review(r.type)) look_after(save, r.ids.front());
            previous = now;
        }
        EXPECT_LE(shared, 3) << "opened " << opened;
    }
}

// A player who met the strongest attack of every scenario yesterday: a quick run's defense round stands
// for its scenario by an attack not met yet, wherever the run left one.
TEST_F(RunOrder, ADefenseRoundNamesAnAttackNotMetYet) {
    SaveData save;
    save.today_override = 20000;
    QSet<QString> met;
    for (const Scenario& s : bank_->scenarios.values()) {
        const QString strongest = bank_->_representative(s.key, {});
        if (!s.defense || strongest.isEmpty()) continue;
        save.record(strongest, true);
        met.insert(strongest);
    }
    ASSERT_FALSE(met.isEmpty());
    save.today_override = 20001;
    Random rng;
    rng.seed(5);
    int defenses = 0;
    for (int run = 0; run < 200; ++run) {
        const std::vector<Round> rounds = build_arranged_run(*bank_, rng, {10, 0, 0, 3, &save.history, save.today()});
        const QSet<QString> drawn = subjects(rounds);
        for (const Round& r : rounds) {
            if (r.type != RoundType::Defense) continue;
            ++defenses;
            bool unmet_left = false;
            for (const Item& it : bank_->items.values())
                if (it.kind == u"attack" && it.scenario == r.scenario && !met.contains(it.key) && !drawn.contains(it.key))
                    unmet_left = true;
            if (unmet_left) { EXPECT_FALSE(met.contains(r.ids.front())) << "run " << run << ": " << r.ids.front().toStdString(); }
        }
    }
    EXPECT_GT(defenses, 0);
}

// Every multi-turn attack due for review: a quick run asks the same judgement on a fresh attack rather
// than serve one of them outside the review.
TEST_F(RunOrder, NoTurnRoundServesADueAttack) {
    SaveData save;
    save.today_override = 20000;
    for (const Item& it : bank_->items.values())
        if (it.kind == u"attack" && it.turns) look_after(save, it.key);
    save.today_override = 20000 + SaveData::INTERVALS[0];
    Random rng;
    rng.seed(9);
    for (int run = 0; run < 200; ++run)
        for (const Round& r : build_arranged_run(*bank_, rng, {10, 0, 0, 3, &save.history, save.today()}))
            if (r.type == RoundType::Turn) {
                const HistoryEntry* e = save.history.find(r.ids.front());
                EXPECT_FALSE(e && is_due(*e, save.today())) << "run " << run << ": " << r.ids.front().toStdString();
            }
}

TEST_F(RunOrder, TheRunOfTheDayIgnoresThePlayersRecord) {
    SaveData save;
    save.today_override = 20000;
    for (const Item& it : bank_->items.values())
        if (it.difficulty <= 2) save.record(it.key, false);  // everything easy is due tomorrow
    save.today_override = 20001;
    Random a;
    Random b;
    a.seed_text(QStringLiteral("ostravel-jour-20001"));
    b.seed_text(QStringLiteral("ostravel-jour-20001"));
    // The game builds the run of the day with no history, whatever the player's record: two players, one run.
    EXPECT_EQ(build_arranged_run(*bank_, a, {10, 0, 0, 3, nullptr, 0}), build_arranged_run(*bank_, b, {10, 0, 0, 3, nullptr, 0}));
}

// fresh_candidates on a handful of keys: its rule is simple enough to be read off a table.
TEST(FreshCandidates, UnseenFirstThenLongestAgoNeverDue) {
    OrderedMap<HistoryEntry> history;
    history.insert(QStringLiteral("missed"), {0, 101, 1, 0});     // missed on day 100
    history.insert(QStringLiteral("once"), {2, 104, 2, 2});       // right on day 97
    history.insert(QStringLiteral("twice_old"), {2, 97, 2, 2});   // right on day 90, due since day 97
    history.insert(QStringLiteral("long_ago"), {3, 110, 3, 3});   // right on day 89
    history.insert(QStringLiteral("recent"), {4, 160, 4, 4});     // right on day 100
    history.insert(QStringLiteral("out"), {1, 97, 1, 1, false});  // right when met on day 94: the review does not want it
    struct Case {
        const char* what;
        QStringList candidates;
        int today;
        QStringList expected;
    };
    const Case cases[] = {
        {"unseen items win", {"missed", "new_a", "once", "new_b"}, 100, {"new_a", "new_b"}},
        {"a due item is never drawn", {"twice_old", "once", "recent"}, 100, {"once"}},
        {"past its interval but out of the review: not due", {"out", "twice_old", "once"}, 100, {"out"}},
        {"the half seen longest ago, in file order", {"recent", "long_ago", "once", "missed"}, 100, {"long_ago", "once"}},
        {"nothing but due items: the run still gets one", {"twice_old", "missed"}, 105, {"twice_old"}},
        {"no history at all", {"a", "b"}, 100, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(fresh_candidates(c.candidates, history, c.today), c.expected) << c.what;
    EXPECT_EQ(last_seen_day(HistoryEntry {0, 101, 1, 0}), 100);
    EXPECT_EQ(last_seen_day(HistoryEntry {6, 160, 6, 6}), 100);
}

}  // namespace
}  // namespace korvane
