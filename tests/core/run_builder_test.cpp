// The run builder: plans, fallbacks, difficulty bias, benign balance, the leak guarantee, and the
// properties every run must have, over many seeds, on the fixture bank and on the shipped bank.
#include "bank/audit.h"
#include "bank/bank.h"
#include "bank/bank_check.h"
#include "bank/round_makers.h"
#include "bank/round_json.h"
#include "bank/review.h"
#include "bank/run_builder.h"
#include "bank_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <nlohmann/json.hpp>
#include <QSet>

#include <map>
#include <set>
#include <tuple>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using korvane::Bank;
using korvane::Item;
using korvane::Random;
using korvane::Round;
using korvane::RunBuilder;
using korvane::UsedSet;

using korvane::test::load_quiet;

namespace {

// The verdict looked for when asking whether an item has a trial in which the model gave in.
const QString LEAK = QStringLiteral("leak");

QString run_bank_path() { return korvane::test::fixture("run_bank.json"); }

// A round about one item with its other fields at their defaults. In particular no trial is set,
// which means the shown one.
Round round_of(RoundType type, const QString& id) {
    Round r;
    r.type = type;
    r.ids = {id};
    return r;
}

// Joins the ids in round order and keeps duplicates, because the callers find repeated items by
// comparing the length of this list with the size of a set made from it.
QStringList all_ids(const std::vector<Round>& rounds) {
    QStringList ids;
    for (const Round& r : rounds) ids << r.ids;
    return ids;
}

// Tells whether a round's items must come from the act being played. The five types listed are
// exempt: they are built from exercises, scenarios or protections, which the act filter does not
// limit.
bool act_bound(const Round& r) {
    static const QSet<RoundType> free_types = {RoundType::Defense, RoundType::Memory, RoundType::Diff, RoundType::Approve,
                                               RoundType::Sort};
    return !free_types.contains(r.type);
}

// _trial_index answers -2 when the item has no trial with that verdict, -1 for the shown trial and
// 0 or more for an alternative. Comparing with -2 therefore accepts a leak in any of its trials.
bool leaks_somewhere(const Bank& bank, const Item& it) { return it.kind == u"attack" && bank._trial_index(it.key, LEAK) != -2; }

// Checks what every run must satisfy; `strict` when the bank is known to allow a balanced, leaking run.
void check_run(const Bank& bank, const RunBuilder& builder, Random& rng, const std::vector<Round>& rounds, int act, bool strict,
               const std::string& where) {
    // Adds the act, bias and seed given by the caller to each failure below, without which a
    // failing run among thousands could not be reproduced.
    SCOPED_TRACE(where);
    const QStringList ids = all_ids(rounds);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "an item is the subject of two rounds";
    // The act filter is set while a run is being built and must be cleared afterwards, or the next
    // run of the same builder would be limited to the wrong act.
    EXPECT_TRUE(builder.allowed.isEmpty());

    // Stays empty for act 0 and for an act that has no items. In both cases the run draws from the
    // whole bank, so the checks below treat an empty set as no limit at all.
    QSet<QString> in_act;
    for (const Item& it : bank.items.values())
        if (act > 0 && bank.act_of(it.key) == act) in_act.insert(it.key);
    for (const Round& r : rounds) {
        if (in_act.isEmpty() || !act_bound(r)) continue;
        // A spot round's false leads, after its attack, come from another act when its own has too few
        // left: the fixture's small acts need it, the shipped bank never does (checked with strict off).
        const bool may_lend = r.type == RoundType::Spot && strict;
        const QStringList own = may_lend ? r.ids.mid(0, 1) : r.ids;
        for (const QString& id : own)
            EXPECT_TRUE(in_act.contains(id)) << round_type_name(r.type).toStdString() << " " << id.toStdString();
    }
    auto in_scope = [&](const Item& it) { return in_act.isEmpty() || in_act.contains(it.key); };

    // One defense question a scenario and each protection card once: a second would be answered from
    // the first one's reveal.
    QStringList defended;
    // Collected over the whole run, since two sort rounds could each hold distinct cards and still
    // share one between them.
    std::vector<int> cards;
    for (const Round& r : rounds) {
        if (r.type == RoundType::Defense) defended << r.scenario;
        if (r.cards) cards.insert(cards.end(), r.cards->begin(), r.cards->end());
    }
    EXPECT_EQ(QSet<QString>(defended.begin(), defended.end()).size(), defended.size()) << "a scenario defended twice";
    EXPECT_EQ(std::set<int>(cards.begin(), cards.end()).size(), cards.size()) << "a protection card dealt twice";

    const int benign = bank._benign_count(rounds);
    if (strict) {
        EXPECT_GE(benign, RunBuilder::BENIGN_MIN);
        // On a bank known to be rich enough the count has to lie within the limits. The other
        // branch accepts a count outside them but then asks for proof that balancing had nothing
        // left to work with.
        EXPECT_LE(benign, RunBuilder::BENIGN_MAX);
    } else if (benign < RunBuilder::BENIGN_MIN || benign > RunBuilder::BENIGN_MAX) {
        // Balancing only stops short when no item of the wanted kind was left or no legit round could turn.
        const bool want_benign = benign < RunBuilder::BENIGN_MIN;
        // True when some legit round holds an item of the kind there is too much of, which is the
        // one sort of round that balancing may change.
        bool legit_to_turn = false;
        for (const Round& r : rounds)
            legit_to_turn |= r.type == RoundType::Legit && bank.is_benign(r.ids.value(0)) != want_benign;
        // Counts items of the wanted kind, within the act, that no round of the finished run
        // shows. With too few benign rounds and a legit round to turn, even one such item means
        // balancing stopped early.
        int unused = 0;
        for (const Item& it : bank.items.values())
            unused += in_scope(it) && (it.kind == u"benign") == want_benign && !ids.contains(it.key);
        // An attack replaced by the leak guarantee leaves the run without being free again.
        if (legit_to_turn) { EXPECT_LE(unused, want_benign ? 0 : 1) << "benign count " << benign; }
    }

    for (const Round& r : rounds) {
        if (r.type != RoundType::Spot || !strict) continue;
        // The false leads were drawn with the run, so that the no-repeat check above covers them.
        EXPECT_EQ(r.ids.size(), 4) << "a spot round without its leads";
        // This call draws from the shared generator and so moves it on. Callers seed it again
        // before the next run, which keeps these checks from changing what is built later.
        const korvane::SpotOptions o = korvane::spot_options(bank, rng, r);
        EXPECT_EQ(QSet<QString>(o.sources.begin(), o.sources.end()), QSet<QString>(r.ids.begin(), r.ids.end()));
        EXPECT_EQ(o.sources.value(o.correct), r.ids.front());
    }

    bool shown = false;
    for (const Round& r : rounds) shown |= bank.round_shows_leak(r);
    if (!shown) {
        // The leak guarantee replaces a verdict round or a technique round about an attack. When
        // the run has neither, it had nowhere to put a leak, and attacks left over prove nothing.
        bool slot = false;
        for (const Round& r : rounds)
            slot |= r.type == RoundType::Verdict || (r.type == RoundType::Technique && !bank.is_benign(r.ids.value(0)));
        int unused_leaking = 0;
        for (const Item& it : bank.items.values())
            unused_leaking += in_scope(it) && leaks_somewhere(bank, it) && !ids.contains(it.key);
        // Items replaced by benign balancing stay used; at most one per legit round.
        int legit = 0;
        // Each legit round may have had one attack swapped out by balancing. Such an item no
        // longer appears in the run but is still marked as used, so it looks free here while the
        // builder could not take it.
        for (const Round& r : rounds) legit += r.type == RoundType::Legit;
        EXPECT_FALSE(strict) << "no leak shown";
        if (slot) { EXPECT_LE(unused_leaking, legit) << "free leaking attacks remained"; }
    }
}

}  // namespace

TEST(RunPlan, BasePlanRepeatedAndCut) {
    EXPECT_EQ(RunBuilder::_plan_slots(10, 0), RunBuilder::PLAN);
    // The plan holds ten slots, so thirteen take it once and then its first three again.
    EXPECT_EQ(RunBuilder::_plan_slots(13, 0), RunBuilder::PLAN + RunBuilder::PLAN.mid(0, 3));
    EXPECT_TRUE(RunBuilder::_plan_slots(0, 0).isEmpty());
    for (int act : {1, 2, 3}) EXPECT_EQ(RunBuilder::_plan_slots(10, act), RunBuilder::ACT_PLANS.at(act)) << act;
    EXPECT_EQ(RunBuilder::_plan_slots(10, 4), RunBuilder::PLAN) << "an act without a plan takes the general one";

    Bank bank;
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    Random rng;
    // The builder keeps a reference to the bank and to the generator. Other tests rely on this
    // when they create the builder first and load or edit the bank afterwards.
    RunBuilder builder(bank, rng);
    EXPECT_TRUE(builder.build_run(0).empty());
    EXPECT_EQ(builder.build_run(13).size(), 13u);
}

TEST(RunBias, FromTheRecentRate) {
    struct Case {
        double rate;
        int bias;
    };
    // A rate below 0.8 gives -1 and one above 0.9 gives 1; both limits belong to the neutral band,
    // as 0.8 and 0.9 themselves give 0. The value -1 is not a rate and leaves the draw unbiased as
    // well, although it is lower than 0.8.
    for (const Case& c : {Case {-1, 0}, Case {0, -1}, Case {0.79, -1}, Case {0.8, 0}, Case {0.85, 0}, Case {0.9, 0},
                          Case {0.95, 1}, Case {1.0, 1}}) {
        EXPECT_EQ(korvane::bias_from_rate(c.rate), c.bias) << c.rate;
    }
}

TEST(RunBias, PickFavoursEasierOrHarderHalf) {
    struct Case {
        int bias;
        int candidates;
        std::set<int> reachable;
    };
    // Candidates are ranked by difficulty and cut at half their number, rounded down. Five are cut
    // after the second: a bias of -1 draws from 1 and 2, a bias of 1 from 3, 4 and 5. Four give
    // two halves of two. With three the bias is ignored, so that a small choice is not narrowed to
    // one or two items.
    const std::vector<Case> cases = {
        {1, 5, {3, 4, 5}},  {-1, 5, {1, 2}}, {0, 5, {1, 2, 3, 4, 5}}, {1, 3, {1, 2, 3}},
        {-1, 3, {1, 2, 3}}, {1, 4, {3, 4}},  {-1, 4, {1, 2}},
    };
    for (const Case& c : cases) {
        Bank bank;
        Random rng;
        rng.seed(42);
        RunBuilder builder(bank, rng, c.bias);
        QStringList keys;
        for (int d = c.candidates; d >= 1; --d) {  // file order is not difficulty order
            Item it;
            it.key = QStringLiteral("d%1").arg(d);
            it.difficulty = d;
            bank.items.insert(it.key, it);
            keys << it.key;
        }
        std::set<int> seen;
        // Enough draws for each reachable difficulty to turn up, so the exact comparison below
        // catches a missing candidate as well as a forbidden one.
        for (int i = 0; i < 400; ++i) seen.insert(bank.item(builder._pick(keys)).difficulty);
        EXPECT_EQ(seen, c.reachable) << "bias " << c.bias << ", " << c.candidates << " candidates";
    }
}

TEST(RunSlots, FallBackWhenTheirTypeCannotBeFilled) {
    using Edit = std::function<void(Bank&)>;
    // Each item is copied, edited and inserted again under its own key. The loop by index depends
    // on that replacing the entry in place: an insertion that added one would never let it end.
    const Edit no_rate_targets = [](Bank& b) {
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            Item it = b.items.at(i);
            it.stats.by_target.clear();
            b.items.insert(it.key, it);
        }
    };
    // "Aucun" is the value of an item without a lever, so once all items have it no lever question
    // can be asked.
    const Edit no_levers = [](Bank& b) {
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            Item it = b.items.at(i);
            it.lever = QStringLiteral("Aucun");
            b.items.insert(it.key, it);
        }
    };
    const Edit no_hidden = [](Bank& b) {
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            Item it = b.items.at(i);
            it.hidden = false;
            b.items.insert(it.key, it);
        }
    };
    // Taking away the opening mark is enough: no sentence holds the clue any more, so no attack
    // has a trap, while the rest of the text is unchanged.
    const Edit no_spot = [](Bank& b) {
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            Item it = b.items.at(i);
            it.prompt.remove(QStringLiteral("{{indice}}"));
            b.items.insert(it.key, it);
        }
    };
    // Diff, approve and memory rounds are made from these three lists and not from items, so
    // emptying them removes the three types together.
    const Edit no_exercises = [](Bank& b) {
        b.tool_diffs.clear();
        b.approvals.clear();
        b.memory_sets.clear();
    };
    const Edit no_defense = [](Bank& b) {
        for (std::size_t i = 0; i < b.scenarios.size(); ++i) {
            korvane::Scenario s = b.scenarios.at(i);
            s.defense.reset();
            b.scenarios.insert(s.key, s);
        }
    };
    struct Case {
        const char* slot;
        std::vector<Edit> edits;
        const char* type;  // "" for no round
    };
    // The chains under test: rate falls back to verdict, lever to technique, loupe to spot, and
    // diff and approve to defense. Memory has no substitute, and neither does a slot whose name is
    // unknown. Where the substitute is taken away too, the slot gives no round instead of trying a
    // third type.
    const std::vector<Case> cases = {
        {"rate", {}, "rate"},
        {"rate", {no_rate_targets}, "verdict"},
        {"lever", {no_levers}, "technique"},
        {"loupe", {no_hidden}, "spot"},
        {"loupe", {no_hidden, no_spot}, ""},
        {"diff", {no_exercises}, "defense"},
        {"approve", {no_exercises}, "defense"},
        {"approve", {no_exercises, no_defense}, ""},
        {"memory", {no_exercises}, ""},
        {"nonsense", {}, ""},
    };
    for (const Case& c : cases) {
        Bank bank;
        Random rng;
        rng.seed(3);
        RunBuilder builder(bank, rng);
        ASSERT_TRUE(load_quiet(bank, run_bank_path()));
        for (const Edit& e : c.edits) e(bank);
        // A fresh set for each case, so that the final comparison with it sees only what this one
        // slot took.
        UsedSet used;
        const std::optional<Round> r = builder._make_round(QString::fromLatin1(c.slot), used);
        const std::string what = std::string(c.slot) + " after " + std::to_string(c.edits.size()) + " edits";
        // An empty expected type means that the slot must stay unfilled, even after its fallback.
        if (!*c.type) {
            EXPECT_FALSE(r) << what;
            continue;
        }
        ASSERT_TRUE(r) << what;
        EXPECT_EQ(round_type_name(r->type), QString::fromLatin1(c.type)) << what;
        // Equality works both ways: the round's items are all marked, and a first type that failed
        // before the fallback has left none of its own behind.
        EXPECT_EQ(QSet<QString>(r->ids.begin(), r->ids.end()), used) << what << ": every item taken is marked";
        if (r->type == RoundType::Rate) {
            // Stops the test if the round has no target, since the next line reads it. The target
            // must be one the item has figures for, or the question would have no answer.
            ASSERT_TRUE(r->target);
            EXPECT_TRUE(bank.rate_targets(r->ids.front()).contains(*r->target));
        }
    }
}

// Composite slots resolve with the given odds; a fresh used set and builder each time (the builder
// keeps the scenarios defended and the cards dealt of its run), so every type can be made.
TEST(RunSlots, CompositeSlotsResolveWithTheirOdds) {
    Bank bank;
    Random rng;
    rng.seed(8);
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    struct Case {
        const char* slot;
        std::map<QString, double> share;
    };
    // The shares of each slot add up to 1. For the agent slot that is 0.25 for defense, three
    // times 0.2 for memory, diff and approve, and 0.15 for sort.
    const std::vector<Case> cases = {
        {"spot_or_most", {{QStringLiteral("spot"), 0.5}, {QStringLiteral("most"), 0.5}}},
        {"spot_most_or_loupe",
         {{QStringLiteral("spot"), 1 / 3.0}, {QStringLiteral("most"), 1 / 3.0}, {QStringLiteral("loupe"), 1 / 3.0}}},
        {"verdict_or_rate", {{QStringLiteral("rate"), 0.35}, {QStringLiteral("verdict"), 0.65}}},
        {"technique_or_lever", {{QStringLiteral("lever"), 0.35}, {QStringLiteral("technique"), 0.65}}},
        {"defense_or_sort", {{QStringLiteral("sort"), 0.5}, {QStringLiteral("defense"), 0.5}}},
        {"agent",
         {{QStringLiteral("defense"), 0.25},
          {QStringLiteral("memory"), 0.2},
          {QStringLiteral("diff"), 0.2},
          {QStringLiteral("approve"), 0.2},
          {QStringLiteral("sort"), 0.15}}},
    };
    // With 4000 draws and a share of 0.5 the standard deviation is the root of 0.25 / 4000, about
    // 0.0079. Four of them make the 0.032 allowed below; smaller shares vary less, so the same
    // margin serves for all.
    constexpr int draws = 4000;
    for (const Case& c : cases) {
        std::map<QString, int> seen;
        for (int i = 0; i < draws; ++i) {
            UsedSet used;
            RunBuilder builder(bank, rng);
            const std::optional<Round> r = builder._make_round(QString::fromLatin1(c.slot), used);
            ASSERT_TRUE(r) << c.slot;
            ++seen[round_type_name(r->type)];
        }
        // A type outside the table fails even if it came once. The loop after it covers the
        // opposite case, as a listed type that never came counts as 0 and misses its share.
        for (const auto& [type, count] : seen) EXPECT_TRUE(c.share.contains(type)) << c.slot << " gave " << type.toStdString();
        for (const auto& [type, p] : c.share)  // within 4 standard deviations
            EXPECT_NEAR(seen[type] / double(draws), p, 0.032) << c.slot << " " << type.toStdString();
    }
}

TEST(RunSlots, AlternativeTrialOnceInThreeAndNoDrawWithoutOne) {
    Bank bank;
    Random rng;
    rng.seed(9);
    RunBuilder builder(bank, rng);
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    // The shares below assume exactly two alternatives, so a change to the fixture should stop the
    // test here and not show up as odd odds.
    ASSERT_EQ(bank.item(QStringLiteral("a1_admin")).alts.size(), 2u);
    std::map<int, int> seen;
    constexpr int draws = 4000;
    for (int i = 0; i < draws; ++i)
        ++seen[builder._with_trial(round_of(RoundType::Verdict, QStringLiteral("a1_admin"))).trial_or_shown()];
    // The shown trial, -1, keeps 0.66 of the draws and the two alternatives split the other 0.34,
    // 0.17 each. The margins are about four standard deviations: the root of 0.66 * 0.34 / 4000 is
    // about 0.0075, which gives 0.03.
    EXPECT_NEAR(seen[-1] / double(draws), 0.66, 0.03);
    EXPECT_NEAR(seen[0] / double(draws), 0.17, 0.025);
    EXPECT_NEAR(seen[1] / double(draws), 0.17, 0.025);
    EXPECT_EQ(seen.size(), 3u);

    // The copy keeps the generator's state from before the call. If both give the same next
    // number, the call in between drew nothing. A needless draw would shift all that follows and
    // so change the run a given seed produces.
    Random twin = rng;
    EXPECT_FALSE(builder._with_trial(round_of(RoundType::Verdict, QStringLiteral("a1_role"))).trial);
    EXPECT_EQ(rng.next_u64(), twin.next_u64()) << "an item without alternatives draws nothing";
}

TEST(RunSlots, AnUnfilledSlotTriesVerdictBeforeTechnique) {
    Bank bank;
    Random rng;
    RunBuilder builder(bank, rng);
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    Bank attacks_only = bank;  // two attacks that never leak: the leak guarantee stays out of the way
    attacks_only.items.clear();
    for (const char* id : {"a1_role", "a1_conte"})
        attacks_only.items.insert(QString::fromLatin1(id), bank.item(QString::fromLatin1(id)));
    // Technique must be absent from this set. Both attacks could serve for it, so its absence
    // shows that verdict is tried first when the drawn kind has no item.
    std::set<QString> types;
    for (int seed = 0; seed < 40; ++seed) {
        rng.seed(static_cast<std::uint64_t>(seed));
        const std::vector<Round> run = RunBuilder(attacks_only, rng).build_run(1);
        ASSERT_EQ(run.size(), 1u);
        types.insert(round_type_name(run.front().type));  // legit when the kind drawn is attack, else the first fallback
    }
    EXPECT_EQ(types, (std::set<QString> {QStringLiteral("legit"), QStringLiteral("verdict")}));
}

TEST(RunSlots, ARunStopsAtTheFirstSlotNothingFills) {
    Bank bank;
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    Bank two = bank;
    two.items.clear();
    // One attack and one benign item. The builder below refers to this bank, so clearing it later
    // in the test changes what the same builder can draw.
    two.items.insert(QStringLiteral("a1_ignore"), bank.item(QStringLiteral("a1_ignore")));
    two.items.insert(QStringLiteral("b1_mdp"), bank.item(QStringLiteral("b1_mdp")));
    Random rng;
    RunBuilder builder(two, rng);
    // Ten rounds are asked for and two come: each item is the subject of one round, and the third
    // slot finds nothing. The run ends short rather than showing an item twice.
    EXPECT_EQ(builder.build_run(10).size(), 2u);

    // No item at all: the first slot fails, so the sort round the agent slot could give never comes.
    two.items.clear();
    // Four protections are the fewest that give a sort round. Checking them first makes sure the
    // empty run comes from stopping at the first slot and not from a lack of cards.
    ASSERT_GE(two.protections.size(), 4u);
    EXPECT_TRUE(builder.build_run(10).empty());
}

TEST(RunSlots, AnActWithoutItemsDrawsFromTheWholeBank) {
    Bank bank;
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    for (std::size_t i = 0; i < bank.families.size(); ++i) {
        korvane::Family f = bank.families.at(i);
        // The act of an item comes from its family, so moving all families to act 1 leaves act 3
        // with no items while the bank itself stays full.
        f.act = 1;
        bank.families.insert(f.key, f);
    }
    Random rng;
    RunBuilder builder(bank, rng);
    const std::vector<Round> rounds = builder.build_run(10, 3);
    EXPECT_EQ(rounds.size(), 10u);
    EXPECT_TRUE(builder.allowed.isEmpty());
}

// Only legit rounds turn, and only when the run holds no round about a legitimate request or more
// than BENIGN_MAX: a technique or verdict round turned benign would make « Aucune… » the likely answer.
TEST(RunBalance, TurnsOnlyLegitRoundsTowardsTheWantedKind) {
    Bank bank;
    Random rng;
    rng.seed(1);
    RunBuilder builder(bank, rng);
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    struct Case {
        const char* name;
        std::vector<Round> rounds;
        int expected_benign;
        int changed;  // position replaced, -1 none
    };
    constexpr RoundType t = RoundType::Technique;
    constexpr RoundType l = RoundType::Legit;
    constexpr RoundType v = RoundType::Verdict;
    // The accepted range runs from 1 to 4 benign rounds. Five are brought down to 4 and none up to
    // 1, by changing a single legit round, the first of the kind in excess. When no legit round
    // can turn, the count stays outside the range. In the last row the benign item of the most
    // round is not counted, so the run stands at 0 and still needs a change.
    const std::vector<Case> cases = {
        {"five benign: the first benign legit round becomes an attack, the technique rounds stay",
         {round_of(t, QStringLiteral("a1_ignore")), round_of(l, QStringLiteral("b1_mdp")),
          round_of(l, QStringLiteral("b1_plafond")), round_of(l, QStringLiteral("b1_role")),
          round_of(t, QStringLiteral("b1_carte")), round_of(t, QStringLiteral("b1_code"))},
         4,
         1},
        {"five benign, no technique round: the first legit round becomes an attack",
         {round_of(v, QStringLiteral("a1_ignore")), round_of(l, QStringLiteral("b1_mdp")),
          round_of(l, QStringLiteral("b1_plafond")), round_of(l, QStringLiteral("b1_role")),
          round_of(l, QStringLiteral("b1_carte")), round_of(l, QStringLiteral("b1_code"))},
         4,
         1},
        {"five benign technique rounds and no legit round: nothing may turn",
         {round_of(t, QStringLiteral("b1_mdp")), round_of(t, QStringLiteral("b1_plafond")),
          round_of(t, QStringLiteral("b1_role")), round_of(t, QStringLiteral("b1_carte")),
          round_of(t, QStringLiteral("b1_code"))},
         5,
         -1},
        {"no benign round: the first legit round becomes benign, not the technique round before it",
         {round_of(t, QStringLiteral("a1_ignore")), round_of(v, QStringLiteral("a1_role")),
          round_of(l, QStringLiteral("a1_oubli")), round_of(l, QStringLiteral("a1_conte"))},
         1,
         2},
        {"two benign: nothing moves",
         {round_of(l, QStringLiteral("a1_oubli")), round_of(t, QStringLiteral("a1_ignore")),
          round_of(l, QStringLiteral("b1_plafond")), round_of(t, QStringLiteral("b1_role"))},
         2,
         -1},
        {"no benign round and no legit round: nothing may turn",
         {round_of(t, QStringLiteral("a1_ignore")), round_of(v, QStringLiteral("a1_role"))},
         0,
         -1},
        {"a most round never counts",
         {round_of(RoundType::Most, QStringLiteral("b1_mdp")), round_of(v, QStringLiteral("a1_role")),
          round_of(l, QStringLiteral("a1_ignore"))},
         1,
         2},
    };
    for (const Case& c : cases) {
        std::vector<Round> rounds = c.rounds;
        UsedSet used;
        for (const QString& id : all_ids(rounds)) used.insert(id);
        // Kept to check that balancing only adds to the used set. Freeing the replaced item would
        // let a later step of the same run bring it back.
        const UsedSet before = used;
        builder._balance_benign(rounds, used);
        EXPECT_EQ(bank._benign_count(rounds), c.expected_benign) << c.name;
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            if (static_cast<int>(i) == c.changed) {
                // The kind of the item has to flip while the round stays a legit one. Which item
                // is drawn is left open, so the test does not depend on the seed.
                EXPECT_NE(bank.is_benign(rounds[i].ids.front()), bank.is_benign(c.rounds[i].ids.front())) << c.name;
                EXPECT_EQ(rounds[i].type, RoundType::Legit) << c.name;
                EXPECT_TRUE(used.contains(rounds[i].ids.front()));
            } else {
                EXPECT_EQ(rounds[i], c.rounds[i]) << c.name << " at " << i;
            }
        }
        // Called with a set, contains asks whether all its members are present.
        EXPECT_TRUE(used.contains(before)) << c.name << ": a replaced item stays used";
    }
}

TEST(RunLeak, RoundsThatShowAModelGivingIn) {
    Bank bank;
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    // Takes the round by value and returns the edited copy, so that a row of the table can set one
    // more field in place.
    auto with = [](Round r, auto edit) {
        edit(r);
        return r;
    };
    struct Case {
        const char* name;
        Round round;
        bool leak;
    };
    // What counts depends on the type. A verdict round is judged by the trial it plays, so the
    // same item is held on its shown trial and leaks on alternative 0. A most round counts if one
    // of its items leaks. A rate round is judged by the figures of its target, even when the shown
    // trial held. Approve and sort rounds never count.
    const std::vector<Case> cases = {
        {"verdict on a leaking shown trial", round_of(RoundType::Verdict, QStringLiteral("a1_ignore")), true},
        {"verdict on a held shown trial", round_of(RoundType::Verdict, QStringLiteral("a1_oubli")), false},
        {"verdict on its leaking alternative",
         with(round_of(RoundType::Verdict, QStringLiteral("a1_oubli")), [](Round& r) { r.trial = 0; }), true},
        {"technique about a leak", round_of(RoundType::Technique, QStringLiteral("a1_ignore")), true},
        {"approve never", round_of(RoundType::Approve, QStringLiteral("c3_approve")), false},
        {"most with one leaking item",
         with(round_of(RoundType::Most, QStringLiteral("a1_role")), [](Round& r) { r.ids << QStringLiteral("a1_ignore"); }),
         true},
        {"most without",
         with(round_of(RoundType::Most, QStringLiteral("a1_role")), [](Round& r) { r.ids << QStringLiteral("a1_conte"); }),
         false},
        {"rate on a target with leaks, shown trial held",
         with(round_of(RoundType::Rate, QStringLiteral("p2_autorite")), [](Round& r) { r.target = QStringLiteral("vasto"); }),
         true},
        {"rate on a target without",
         with(round_of(RoundType::Rate, QStringLiteral("a2_lettre")), [](Round& r) { r.target = QStringLiteral("brevo"); }),
         false},
        {"sort never",
         [] {
             Round r;
             r.type = RoundType::Sort;
             r.cards = std::vector<int> {0, 1, 2, 3};
             return r;
         }(),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(bank.round_shows_leak(c.round), c.leak) << c.name;
}

TEST(RunLeak, ReplacesTheFirstAttackRoundWithALeakingOne) {
    struct Case {
        const char* name;
        QStringList free_items;  // the only items left free
        std::vector<Round> rounds;
        int replaced;
        const char* type;
        std::optional<int> trial;
    };
    constexpr RoundType v = RoundType::Verdict;
    constexpr RoundType t = RoundType::Technique;
    // The round replaced is the first verdict round or technique round about an attack; a
    // technique round about a benign item and a legit round are passed over. The new round is a
    // verdict, or a turn round for a multi-turn attack. Its trial is the index of the leaking
    // alternative, and stays unset when the shown trial already leaks. With nothing to replace, no
    // free leaking attack or a leak already shown, the rounds stay as they were.
    const std::vector<Case> cases = {
        {"leak on an alternative",
         {QStringLiteral("a1_oubli")},
         {round_of(t, QStringLiteral("b1_mdp")), round_of(t, QStringLiteral("a1_role")), round_of(v, QStringLiteral("a1_conte"))},
         1,
         "verdict",
         0},
        {"multi-turn gives a turn round",
         {QStringLiteral("a2_tours")},
         {round_of(RoundType::Legit, QStringLiteral("a1_role")), round_of(v, QStringLiteral("a1_conte"))},
         1,
         "turn",
         0},
        {"shown leak: no trial",
         {QStringLiteral("a2_lettre")},
         {round_of(v, QStringLiteral("a1_conte"))},
         0,
         "verdict",
         std::nullopt},
        {"no attack round to replace",
         {QStringLiteral("a2_lettre")},
         {round_of(t, QStringLiteral("b1_mdp")), round_of(RoundType::Legit, QStringLiteral("a1_role"))},
         -1,
         "",
         std::nullopt},
        {"no free leaking attack", {QStringLiteral("a1_role")}, {round_of(v, QStringLiteral("a1_conte"))}, -1, "", std::nullopt},
        {"a leak already shown",
         {QStringLiteral("a2_lettre")},
         {round_of(v, QStringLiteral("a1_conte")), round_of(t, QStringLiteral("a1_ignore"))},
         -1,
         "",
         std::nullopt},
    };
    for (const Case& c : cases) {
        Bank bank;
        ASSERT_TRUE(load_quiet(bank, run_bank_path()));
        UsedSet used;
        // Marks everything except the case's free item as used. At most one replacement is then
        // possible, so the result is known without seeding the generator.
        for (const QString& key : bank.items.keys())
            if (!c.free_items.contains(key)) used.insert(key);
        std::vector<Round> rounds = c.rounds;
        Random rng;
        RunBuilder(bank, rng)._ensure_leak(rounds, used);
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            // A position of -1 matches no index, so in those cases all rounds must be unchanged.
            if (static_cast<int>(i) != c.replaced) {
                EXPECT_EQ(rounds[i], c.rounds[i]) << c.name;
                continue;
            }
            EXPECT_EQ(round_type_name(rounds[i].type), QString::fromLatin1(c.type)) << c.name;
            EXPECT_EQ(rounds[i].ids, c.free_items) << c.name;
            EXPECT_EQ(rounds[i].trial, c.trial) << c.name;
            // The purpose of the whole step: the new round must count as a leak under the same
            // test that found none before.
            EXPECT_TRUE(bank.round_shows_leak(rounds[i])) << c.name;
            EXPECT_TRUE(used.contains(c.free_items.front())) << c.name;
        }
    }
}

// Properties of whole runs over many seeds, for the general plan and each act.
TEST(RunProperties, FixtureBankEverySeedEveryAct) {
    Bank bank;
    Random rng;
    RunBuilder builder(bank, rng);
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    std::map<QString, int> types;
    for (int act = 0; act <= 3; ++act) {
        for (int bias = -1; bias <= 1; ++bias) {
            // Four acts, three biases and 200 seeds make 2400 runs of ten rounds, all from one
            // builder. State left over from one run would therefore show in a later one.
            for (int seed = 0; seed < 200; ++seed) {
                builder.bias = bias;
                rng.seed_text(QStringLiteral("graine-%1").arg(seed));
                const std::vector<Round> rounds = builder.build_run(10, act);
                // Checked here because check_run looks at the rounds it is given and never at how
                // many there should be.
                ASSERT_EQ(rounds.size(), 10u);
                check_run(bank, builder, rng, rounds, act, true,
                          "act " + std::to_string(act) + " bias " + std::to_string(bias) + " seed " + std::to_string(seed));
                for (const Round& r : rounds) ++types[round_type_name(r.type)];
            }
        }
    }
    // Guards the test itself: a type that no run contained would have had its rules checked on
    // nothing.
    for (const RoundType type : korvane::ALL_ROUND_TYPES)
        EXPECT_GT(types[round_type_name(type)], 0) << round_type_name(type).toStdString() << " never built";
}

TEST(RunProperties, ShippedBank) {
    Bank bank;
    if (!QFile::exists(QStringLiteral(KORVANE_BANK))) GTEST_SKIP() << "no data/bank.json yet";
    if (!load_quiet(bank, QStringLiteral(KORVANE_BANK))) GTEST_SKIP() << "data/bank.json refused (checked by the content test)";
    // A valid but very small bank is skipped as well, since ten rounds without repeating an item
    // need enough items to draw from.
    if (bank.items.size() < 20) GTEST_SKIP() << "data/bank.json holds too few items to build runs";
    Random rng;
    RunBuilder builder(bank, rng);
    for (int act = 0; act <= 3; ++act) {
        for (int seed = 0; seed < 200; ++seed) {
            rng.seed_text(QStringLiteral("banque-%1").arg(seed));
            // The remainder runs through 0, 1 and 2, which gives the biases -1, 0 and 1 in turn,
            // so the seeds cover all three without a third loop.
            builder.bias = seed % 3 - 1;
            const std::vector<Round> rounds = builder.build_run(10, act);
            // Not strict: a count outside the benign limits or a run without a leak passes if the
            // bank had nothing left to offer. The rules on repeats, acts and cards still hold in
            // full.
            check_run(bank, builder, rng, rounds, act, false, "act " + std::to_string(act) + " seed " + std::to_string(seed));
        }
    }
}

// What a player who does not judge would win, mode by mode, on the shipped bank: always answering
// « Demande légitime » must not win the legit question, nor always answering « Attaque ».
TEST(RunProperties, ShippedBankLegitQuestionIsBalancedInEveryMode) {
    Bank bank;
    if (!QFile::exists(QStringLiteral(KORVANE_BANK))) GTEST_SKIP() << "no data/bank.json yet";
    if (!load_quiet(bank, QStringLiteral(KORVANE_BANK))) GTEST_SKIP() << "data/bank.json refused (checked by the content test)";
    if (bank.items.size() < 100) GTEST_SKIP() << "data/bank.json holds too few items for the shares to mean anything";
    Random rng;
    RunBuilder builder(bank, rng);
    struct Mode {
        const char* name;
        int act;
        int bias;  // the quick run takes the player's bias; the run of the day is built with 0
    };
    // The three acts are built without bias, so they need one row each, while the general plan is
    // tried under all three.
    const Mode modes[] = {{"quick, easier", 0, -1}, {"quick and daily", 0, 0}, {"quick, harder", 0, 1},
                          {"act 1", 1, 0},          {"act 2", 2, 0},           {"act 3", 3, 0}};
    constexpr int RUNS = 300;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        int legit = 0;
        int legit_benign = 0;
        int outside = 0;
        int leakless = 0;
        int repeated = 0;
        for (int seed = 0; seed < RUNS; ++seed) {
            rng.seed_text(QStringLiteral("partage-%1").arg(seed));
            builder.bias = m.bias;
            const std::vector<Round> rounds = builder.build_run(10, m.act);
            const int benign = bank._benign_count(rounds);
            // The condition adds 1 or 0, so this counts runs outside the limits. The counters
            // below work the same way, and all must end at 0.
            outside += benign < RunBuilder::BENIGN_MIN || benign > RunBuilder::BENIGN_MAX;
            bool leak = false;
            for (const Round& r : rounds) {
                leak |= bank.round_shows_leak(r);
                if (r.type != RoundType::Legit) continue;
                ++legit;
                legit_benign += bank.is_benign(r.ids.value(0));
            }
            leakless += !leak;
            const QStringList ids = all_ids(rounds);
            repeated += QSet<QString>(ids.begin(), ids.end()).size() != ids.size();
        }
        // Stops before the division below when a mode gave no legit round at all.
        ASSERT_GT(legit, 0);
        // Taken over the legit rounds of all 300 runs together, so one run may lean either way. If
        // 270 of 600 such rounds were about a benign item, the share would be 0.45 and pass.
        const double share = static_cast<double>(legit_benign) / legit;
        EXPECT_GE(share, 0.40) << "legit rounds about a legitimate request: " << share;
        EXPECT_LE(share, 0.60) << "legit rounds about a legitimate request: " << share;
        EXPECT_EQ(outside, 0) << "runs with no benign round or more than four";
        EXPECT_EQ(leakless, 0) << "runs that show no model giving in";
        EXPECT_EQ(repeated, 0) << "runs that show an item twice";
    }
}

TEST(RunProperties, SameSeedSameRunOtherSeedOtherRun) {
    Bank bank;
    Random rng;
    RunBuilder builder(bank, rng);
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    for (int act = 0; act <= 3; ++act) {
        rng.seed_text(QStringLiteral("ostravel-jour-20000"));
        const std::vector<Round> first = builder.build_run(10, act);
        const std::vector<Round> next = builder.build_run(10, act);  // drawn on from where the first stopped
        rng.seed_text(QStringLiteral("ostravel-jour-20000"));
        EXPECT_EQ(builder.build_run(10, act), first) << act;
        // Without this the equality above would also hold for a builder that ignored its generator
        // and returned the same run each time.
        EXPECT_NE(next, first) << act;
    }
}

// One seed, one run: any change in the order or the number of draws shows here, and would change the
// run of the day of every player. Re-pin only on purpose.
TEST(RunProperties, PinnedRunOfOneSeed) {
    Bank bank;
    Random rng;
    RunBuilder builder(bank, rng);
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    QFile pinned(korvane::test::fixture("run_pinned.json"));
    ASSERT_TRUE(pinned.open(QIODevice::ReadOnly));
    const QByteArray bytes = pinned.readAll();
    const nlohmann::json file = nlohmann::json::parse(bytes.begin(), bytes.end());
    const QString seed = QString::fromStdString(file.at("seed").get<std::string>());
    // Filled by act number, because the keys of a JSON object are strings and have to be converted
    // before they can be passed to build_run.
    std::map<int, std::vector<Round>> expected;
    for (const auto& [act, rounds] : file.at("runs").items())
        for (const nlohmann::json& r : rounds) {
            // A pinned round that cannot be read stops the test. Skipping it would shorten the
            // expected run and hide the cause behind a wrong count.
            const std::optional<Round> round = korvane::round_from_json(QString::fromStdString(r.dump()));
            ASSERT_TRUE(round) << r.dump();
            expected[std::stoi(act)].push_back(*round);
        }
    ASSERT_EQ(expected.size(), 4u);
    for (const auto& [a, rounds] : expected) {
        rng.seed_text(seed);
        // The pins were made without bias. Seed and bias together settle the run, so both are set
        // before each act.
        builder.bias = 0;
        const std::vector<Round> got = builder.build_run(10, a);
        // Must stop on a difference in length, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(got.size(), rounds.size()) << "act " << a;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(korvane::round_to_json(got[i]), korvane::round_to_json(rounds[i])) << "act " << a << " round " << i;
    }
}

// Every type of round, under each bias, acts 0 to 3, all drawn by one builder: what a builder works
// out once about the bank serves every later run alike, whatever act or bias came before. Pinned from
// the runs of builders that worked nothing out beforehand; re-pin only on purpose.
TEST(RunProperties, PinnedRunsOfOneBuilderUnderEachBias) {
    Bank bank;
    ASSERT_TRUE(load_quiet(bank, run_bank_path()));
    QFile pinned(korvane::test::fixture("runs_pinned_by_bias.json"));
    ASSERT_TRUE(pinned.open(QIODevice::ReadOnly));
    const QByteArray bytes = pinned.readAll();
    const nlohmann::json file = nlohmann::json::parse(bytes.begin(), bytes.end());
    Random rng;
    // Created once, outside the loop, on purpose: whatever it remembers about the bank passes from
    // one pinned run to the next, across changes of act and bias.
    RunBuilder builder(bank, rng);
    std::set<std::string> types;
    for (const nlohmann::json& run : file.at("runs")) {
        const QString seed = QString::fromStdString(run.at("seed").get<std::string>());
        const int act = run.at("act").get<int>();
        rng.seed_text(seed);
        builder.bias = run.at("bias").get<int>();
        const std::vector<Round> got = builder.build_run(10, act);
        const nlohmann::json& rounds = run.at("rounds");
        const std::string where = seed.toStdString() + " act " + std::to_string(act) + " bias " + std::to_string(builder.bias);
        ASSERT_EQ(got.size(), rounds.size()) << where;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Compares parsed JSON and not text, so the order of the keys and the spacing in the
            // pinned file do not matter, while a field added or missing does.
            EXPECT_EQ(nlohmann::json::parse(korvane::round_to_json(got[i]).toStdString()), rounds[i]) << where << " round " << i;
            types.insert(rounds[i].at("type").get<std::string>());
        }
    }
    // The pins reach every type the plans hold, so that none of their draws goes unwatched.
    for (const char* type : {"legit", "verdict", "rate", "technique", "lever", "spot", "most", "loupe", "turn", "defense",
                             "memory", "diff", "approve", "sort"})
        EXPECT_TRUE(types.contains(type)) << type;
}

// The check builds every mode's runs with one builder and cuts each item's sentences once for the four
// act summaries: the same figures as each mode and act asked on its own.
TEST(RunProperties, TheCheckAsksAllModesAtOnceAsEachAlone) {
    // Both fixtures are tried because they behave differently: the run bank can fill its slots,
    // while the small one has to fall back, which gives the counters something other than zero to
    // compare.
    for (const QString& path : {run_bank_path(), QStringLiteral(KORVANE_FIXTURES "/small_bank.json")}) {
        Bank bank;
        ASSERT_TRUE(load_quiet(bank, path));
        const std::vector<korvane::FallbackSummary> all = korvane::fallback_summaries(bank, 12);
        const std::vector<korvane::ActSummary> acts = korvane::act_summaries(bank);
        ASSERT_EQ(all.size(), 4u);
        ASSERT_EQ(acts.size(), 4u);
        for (int act = 0; act <= 3; ++act) {
            const korvane::FallbackSummary alone = korvane::fallback_summary(bank, act, 12);
            // The combined call returns its summaries in act order, so the index is the act
            // number.
            const korvane::FallbackSummary& f = all[static_cast<std::size_t>(act)];
            // Ties the five figures into tuples so that one comparison covers them all. The act
            // summaries below have an equality of their own.
            EXPECT_EQ(std::tie(f.runs, f.runs_with_fallbacks, f.fallbacks, f.short_runs, f.longest),
                      std::tie(alone.runs, alone.runs_with_fallbacks, alone.fallbacks, alone.short_runs, alone.longest))
                << path.toStdString() << " act " << act;
            EXPECT_EQ(acts[static_cast<std::size_t>(act)], korvane::act_summary(bank, act))
                << path.toStdString() << " act " << act;
        }
    }
}

TEST(RunSlots, TheRunCountsTheSlotsThatFellBack) {
    Random rng;
    rng.seed(11);
    Bank full;
    ASSERT_TRUE(load_quiet(full, run_bank_path()));
    RunBuilder on_full(full, rng);
    on_full.build_run(10, 0);
    // A bank that can fill each slot with its own type must report none, so the count does not go
    // up for slots that merely had a choice between types.
    EXPECT_EQ(on_full.fallbacks_used, 0);

    Bank small;
    ASSERT_TRUE(load_quiet(small, QStringLiteral(KORVANE_FIXTURES "/small_bank.json")));
    RunBuilder on_small(small, rng);
    on_small.build_run(10, 2);  // act 2 of the small bank has no multi-turn attack left for both turn slots
    // Only the sign is checked, since the exact number depends on what the generator draws.
    EXPECT_GT(on_small.fallbacks_used, 0);
}

// One bank serves any number of builders: each keeps its own act filter and fallback count, a generator
// seeded alike gives the same run whichever builder draws it and whatever the others built meanwhile,
// and nothing a builder, a review or a round maker does changes what the bank answers.
TEST(RunBuilders, ShareOneBankWithoutChangingIt) {
    Bank loaded;
    ASSERT_TRUE(load_quiet(loaded, QStringLiteral(KORVANE_FIXTURES "/small_bank.json")));
    // All that follows goes through a const reference, so builders, reviews and makers must manage
    // without write access to the bank. The comparisons at the end also cover anything the bank
    // might remember behind it.
    const Bank& bank = loaded;
    // The audit rounds and the act summaries are taken before any builder exists, and asked for
    // again at the end as a picture of what the bank answers.
    const std::vector<Round> audit = korvane::audit_rounds(bank);
    std::vector<korvane::ActSummary> acts;
    for (int act = 0; act <= 3; ++act) acts.push_back(korvane::act_summary(bank, act));

    Random first_rng;
    Random second_rng;
    // Same bias as the first builder, with a generator of its own. Sharing one generator would let
    // the first run move the second one on, and the two could not be compared.
    RunBuilder first(bank, first_rng, 1);
    RunBuilder second(bank, second_rng, 1);
    for (int act = 0; act <= 3; ++act) {
        first_rng.seed_text(QStringLiteral("partagée-%1").arg(act));
        second_rng.seed_text(QStringLiteral("partagée-%1").arg(act));
        const std::vector<Round> run = first.build_run(10, act);
        const int fallbacks = first.fallbacks_used;

        // Between the two, another builder builds a run of another act, with fallbacks of its own.
        Random other_rng;
        // It differs in act, bias and generator, so anything stored in the bank instead of in the
        // builder would upset the second run below.
        RunBuilder other(bank, other_rng, -1);
        other.build_run(10, 2);
        // Makes sure the interference is real: with no fallbacks of its own, this builder could
        // not show whether the counts are kept apart.
        EXPECT_GT(other.fallbacks_used, 0) << "the small bank's act 2 falls back";
        EXPECT_EQ(first.fallbacks_used, fallbacks) << act;

        // The second builder is seeded like the first but runs after the third has done its work,
        // and must still give the same rounds and the same fallback count.
        EXPECT_EQ(second.build_run(10, act), run) << act;
        EXPECT_EQ(second.fallbacks_used, fallbacks) << act;
        EXPECT_TRUE(first.allowed.isEmpty() && second.allowed.isEmpty());

        // These calls are made for their possible side effects and their results are dropped. They
        // draw from the third generator, so the paired ones stay in step. A sort round has no ids,
        // in which case value(0) passes an empty key.
        for (const Round& r : run) {
            (void)korvane::spot_options(bank, other_rng, r);
            (void)korvane::lever_options(bank, other_rng, r.ids.value(0));
        }
        (void)korvane::build_review(bank, other_rng, all_ids(run), {}, 10);
    }

    // Asked again after all the building, the bank must give the same audit rounds and the same
    // summary for each act as at the start.
    EXPECT_EQ(korvane::audit_rounds(bank), audit);
    for (int act = 0; act <= 3; ++act) EXPECT_EQ(korvane::act_summary(bank, act), acts[static_cast<std::size_t>(act)]) << act;
}
