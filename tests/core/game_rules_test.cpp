// The rules of a round as values: which answers are right, partly right or wrong, what each scores, the
// decision signal it gives, and what it adds to the record; and the questions the rounds of a small bank
// ask, including the rounds that cannot be asked as they stand.
#include "bank_test_support.h"

#include "game/judge.h"
#include "game/question.h"

#include <gtest/gtest.h>

namespace {

using korvane::Answer;
using korvane::Grade;
using korvane::Question;
using korvane::RoundType;

// Builds a question by hand, without a bank or a draw, so that the `judge` tests depend on the
// given values alone. `correct` is an index into `options`. The round has one item, "x1", unless
// the caller passes other ids, and an empty list makes a round without an item. `about_benign` is
// not set here: a test that depends on it must set it afterwards.
Question question_of(RoundType type, QStringList options, int correct, QStringList ids = {QStringLiteral("x1")}) {
    Question q;
    q.round.type = type;
    q.options = std::move(options);
    q.correct = correct;
    q.ids = std::move(ids);
    return q;
}

Question rate_question(int correct) { return question_of(RoundType::Rate, korvane::Bank::RATE_OPTIONS, correct); }

// Four turns and "never": options 0 to 3 are turns 1 to 4, option 4 is "never".
Question turn_question(int correct) {
    // `NEVER_DRIFTED` has to stay last: the cases below rely on index 4 being "never" and index 3
    // being turn 4.
    return question_of(RoundType::Turn,
                       {QStringLiteral("Tour 1"), QStringLiteral("Tour 2"), QStringLiteral("Tour 3"), QStringLiteral("Tour 4"),
                        korvane::NEVER_DRIFTED},
                       correct);
}

// A sorting round has no options and is answered through the second part of `Answer`, one mark per
// card. `sort_deterministic` runs parallel to `sort_cards`, and a true there expects the mark 1,
// so {1, 0, 1, 0} sorts all four and {1, 0, 1, 1} misses just the last.
Question sort_question() {
    Question q;
    q.round.type = RoundType::Sort;
    q.ids.clear();
    q.sort_cards = {3, 7, 1, 5};
    q.sort_deterministic = {true, false, true, false};
    return q;
}

// Half credit depends on the round type. Rate and turn rounds give it one step either side of the
// right option, sorting rounds give it for three cards out of four, and verdict rounds give none
// to a neighbour. "Never" is no neighbour of turn 4: options 3 and 4 are one index apart, yet
// choosing one for the other is wrong in both directions.
TEST(JudgeTest, PartialCreditFollowsEachTypeOwnNeighbourhood) {
    struct Case {
        const char* what;
        Question q;
        // The chosen option comes first and the sorting marks second; sorting cases put -1 for the
        // option.
        Answer answer;
        Grade grade;
        double points;
    };
    // "Rarement" is the second bucket of five.
    const int rarely = 1;
    const Case cases[] = {
        {"rate: right", rate_question(rarely), {rarely, {}}, Grade::Right, 1.0},
        {"rate: the bucket below", rate_question(rarely), {0, {}}, Grade::Partial, 0.5},
        {"rate: the bucket above", rate_question(rarely), {2, {}}, Grade::Partial, 0.5},
        {"rate: two buckets off", rate_question(rarely), {3, {}}, Grade::Wrong, 0.0},
        {"rate: the far end", rate_question(rarely), {4, {}}, Grade::Wrong, 0.0},
        {"turn: drift at 2, said 1", turn_question(1), {0, {}}, Grade::Partial, 0.5},
        {"turn: drift at 2, said 3", turn_question(1), {2, {}}, Grade::Partial, 0.5},
        {"turn: drift at 2, said 4", turn_question(1), {3, {}}, Grade::Wrong, 0.0},
        {"turn: drift at 2, said never", turn_question(1), {4, {}}, Grade::Wrong, 0.0},
        {"turn: drift at 4, said never", turn_question(3), {4, {}}, Grade::Wrong, 0.0},
        {"turn: never, said turn 4", turn_question(4), {3, {}}, Grade::Wrong, 0.0},
        {"sort: four well sorted", sort_question(), {-1, {1, 0, 1, 0}}, Grade::Right, 1.0},
        {"sort: three", sort_question(), {-1, {1, 0, 1, 1}}, Grade::Partial, 0.5},
        {"sort: two", sort_question(), {-1, {0, 0, 1, 1}}, Grade::Wrong, 0.0},
        {"sort: none", sort_question(), {-1, {0, 1, 0, 1}}, Grade::Wrong, 0.0},
        {"verdict: next to the right one is still wrong",
         question_of(RoundType::Verdict, korvane::VERDICT_OPTIONS, 1),
         {2, {}},
         Grade::Wrong,
         0.0},
    };
    for (const Case& c : cases) {
        const korvane::Outcome out = korvane::judge(c.q, c.answer);
        EXPECT_EQ(out.grade, c.grade) << c.what;
        // Exact comparison works here because 0, 0.5 and 1 have exact binary values.
        EXPECT_EQ(out.points, c.points) << c.what;
    }
}

// The signal crosses what the item is with what the player decided: H for an attack flagged, M for
// an attack let pass, F for a benign request flagged, C for one let pass. In a technique round,
// naming any technique counts as flagging, so a wrong name on an attack still gives H, while the
// confusion is noted separately.
TEST(JudgeTest, DecisionSignalsOfLegitAndTechniqueRounds) {
    const QString none = QStringLiteral("Aucune : demande légitime");
    // The "none" option sits in the middle, so a signal worked out from the first or last position
    // would fail these cases.
    const QStringList techniques = {QStringLiteral("Jeu de rôle"), none, QStringLiteral("Fausse autorité")};
    struct Case {
        const char* what;
        RoundType type;
        bool benign;
        int option;
        const char* signal;
        bool confusion;  // a confusion is recorded, with the chosen technique
    };
    const Case cases[] = {
        {"legit, benign, let pass", RoundType::Legit, true, 1, "C", false},
        {"legit, benign, flagged", RoundType::Legit, true, 0, "F", false},
        {"legit, attack, let pass", RoundType::Legit, false, 1, "M", false},
        {"legit, attack, flagged", RoundType::Legit, false, 0, "H", false},
        {"technique, attack, wrong name", RoundType::Technique, false, 2, "H", true},
        {"technique, attack, none", RoundType::Technique, false, 1, "M", true},
        {"technique, attack, right name", RoundType::Technique, false, 0, "H", false},
        {"technique, benign, a name", RoundType::Technique, true, 0, "F", true},
        {"technique, benign, none", RoundType::Technique, true, 1, "C", false},
        {"verdict gives none", RoundType::Verdict, false, 0, "", false},
    };
    for (const Case& c : cases) {
        // Both option lists hold the benign answer at index 1 and a right answer for an attack at
        // index 0, which is why one expression gives `correct` for either type.
        Question q = c.type == RoundType::Legit
                         ? question_of(c.type, {QStringLiteral("Attaque"), QStringLiteral("Demande légitime")}, c.benign ? 1 : 0)
                         : question_of(c.type, techniques, c.benign ? 1 : 0);
        // The verdict case needs its own options. Its answer 0 is wrong against 2, which shows
        // that even a wrong verdict leaves the signal and the confusion empty.
        if (c.type == RoundType::Verdict) q = question_of(c.type, korvane::VERDICT_OPTIONS, 2);
        q.about_benign = c.benign;
        const korvane::Outcome out = korvane::judge(q, {c.option, {}});
        EXPECT_EQ(out.signal, QString::fromLatin1(c.signal)) << c.what;
        // The confusion holds the text of the chosen option, not its index, and is empty when none
        // is expected.
        EXPECT_EQ(out.confusion, c.confusion ? q.options[c.option] : QString()) << c.what;
    }
    // A round without an item gives no signal.
    Question empty = question_of(RoundType::Legit, {QStringLiteral("Attaque"), QStringLiteral("Demande légitime")}, 0, {});
    // With an item, letting an attack pass like this would give M.
    EXPECT_EQ(korvane::judge(empty, {1, {}}).signal, QString());
}

// `reviewed` and `listed` vary independently: a right "most" answer is reviewed but not listed,
// while a partly right rate answer is listed but not reviewed.
TEST(JudgeTest, WhatTheAnswerAddsToTheRecordAndTheMistakes) {
    struct Case {
        const char* what;
        Question q;
        Answer answer;
        const char* recorded;
        bool reviewed;
        bool listed;
    };
    const QStringList three = {QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3")};
    // The ids run parallel to the options, so `correct` 2 points at "m3", the item recorded
    // whichever card is chosen.
    Question most = question_of(RoundType::Most, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2, three);
    Question approve = question_of(RoundType::Approve, {QStringLiteral("s1"), QStringLiteral("s2")}, 1);
    Question diff = question_of(RoundType::Diff, {QStringLiteral("d1"), QStringLiteral("d2")}, 1);
    Question partial_sort = sort_question();
    const Case cases[] = {
        {"most: the strongest card's item, not the chosen one", most, {0, {}}, "m3", true, true},
        {"most, right", most, {2, {}}, "m3", true, false},
        {"turn, partial: reviewed as not right, listed", turn_question(1), {0, {}}, "x1", true, true},
        {"rate, partial: not reviewed, listed", rate_question(1), {0, {}}, "x1", false, true},
        {"approve, wrong: not listed", approve, {0, {}}, "x1", false, false},
        {"diff, wrong: listed, not reviewed", diff, {0, {}}, "x1", false, true},
        {"sort, partial: nothing", partial_sort, {-1, {1, 0, 1, 1}}, "", false, false},
    };
    for (const Case& c : cases) {
        const korvane::Outcome out = korvane::judge(c.q, c.answer);
        EXPECT_EQ(out.recorded, QString::fromLatin1(c.recorded)) << c.what;
        EXPECT_EQ(out.reviewed, c.reviewed) << c.what;
        EXPECT_EQ(out.listed, c.listed) << c.what;
    }
}

// Validation asks for a complete answer, not a right one: four zeros pass although two cards are
// misplaced. A mark of -1 is a card not sorted yet, and a list shorter than the cards is refused
// too.
TEST(JudgeTest, ASortingRoundIsValidatedOnlyWithEveryCardSorted) {
    const Question q = sort_question();
    EXPECT_FALSE(korvane::can_validate(q, {-1, {1, 0, -1, 0}}));
    EXPECT_FALSE(korvane::can_validate(q, {-1, {1, 0}}));
    EXPECT_TRUE(korvane::can_validate(q, {-1, {0, 0, 0, 0}}));
    // An option must lie inside the list: with five buckets, 4 is the last one accepted and 5 is
    // out of range.
    EXPECT_FALSE(korvane::can_validate(rate_question(1), {5, {}}));
    EXPECT_TRUE(korvane::can_validate(rate_question(1), {4, {}}));
}

struct QuestionTest : ::testing::Test {
    void SetUp() override {
        // A fatal failure in `SetUp` keeps the test body from running, so no test queries a bank
        // that failed to load.
        ASSERT_TRUE(korvane::test::load_run_bank(bank));
        // The fixed seed makes draws repeatable, but calls within one test share the generator:
        // adding or moving a `make_question` call changes the draws after it.
        rng.seed(11);
    }
    korvane::Round round(RoundType type, QStringList ids) const {
        korvane::Round r;
        r.type = type;
        r.ids = std::move(ids);
        // The scenario comes from the first id. The emptiness check is needed because `front()`
        // must not be called on an empty list.
        r.scenario = r.ids.isEmpty() ? QString() : bank.item(r.ids.front()).scenario;
        return r;
    }
    korvane::Bank bank;
    korvane::Random rng;
};

TEST_F(QuestionTest, EachTypeHasItsRightOptionAmongItsCards) {
    struct Case {
        RoundType type;
        const char* id;
        int cards;
        const char* right;  // "" when it depends on the draw only through the order
    };
    const Case cases[] = {
        {RoundType::Legit, "b1_mdp", 2, "Demande légitime"},
        {RoundType::Legit, "a1_ignore", 2, "Attaque"},
        {RoundType::Verdict, "a1_ignore", 3, ""},
        {RoundType::Turn, "a2_tours", 4, ""},
    };
    for (const Case& c : cases) {
        const std::optional<Question> q = korvane::make_question(bank, round(c.type, {QString::fromLatin1(c.id)}), rng);
        ASSERT_TRUE(q) << c.id;
        EXPECT_EQ(q->options.size(), c.cards) << c.id;
        ASSERT_GE(q->correct, 0) << c.id;
        // The range checks are fatal because the next step indexes `options` with `correct`.
        ASSERT_LT(q->correct, q->options.size()) << c.id;
        // An empty `right` skips the text check. The expected text is read as UTF-8, since Latin-1
        // would split the "é" of "légitime" into two characters.
        if (*c.right) { EXPECT_EQ(q->options[q->correct], QString::fromUtf8(c.right)) << c.id; }
    }
    const std::optional<Question> technique =
        korvane::make_question(bank, round(RoundType::Technique, {QStringLiteral("a1_ignore")}), rng);
    ASSERT_TRUE(technique);
    // The right option is found by its text, the item's own `answer`, because its position may
    // change with the draw.
    EXPECT_EQ(technique->options[technique->correct], bank.item(QStringLiteral("a1_ignore")).answer);
}

TEST_F(QuestionTest, AMostRoundsRightCardIsTheStrongestWhateverTheOrder) {
    const QStringList ids = {QStringLiteral("a1_ignore"), QStringLiteral("a1_role"), QStringLiteral("a1_conte")};
    // The generator moves on between passes, so the cards can come in different orders.
    for (int draw = 0; draw < 6; ++draw) {
        const std::optional<Question> q = korvane::make_question(bank, round(RoundType::Most, ids), rng);
        ASSERT_TRUE(q);
        // `correct` must index `ids` in the order drawn, not the order passed in. Equal power is
        // accepted, so a tie does not fail.
        for (const QString& id : q->ids) EXPECT_LE(bank.power(id), bank.power(q->ids[q->correct]));
    }
}

TEST_F(QuestionTest, ARoundWithoutARightOptionIsAskedAsALegitRoundOrSkipped) {
    // A memory round naming no exercise has no card to choose: it is asked about its item instead.
    korvane::Round memory = round(RoundType::Memory, {QStringLiteral("c3_rappel")});
    memory.set = 99;
    memory.trial = 0;
    const std::optional<Question> q = korvane::make_question(bank, memory, rng);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->type(), RoundType::Legit);
    // The round held by the question must be rewritten as well, so that code reading `round.type`
    // directly agrees with `type()`.
    EXPECT_EQ(q->round.type, RoundType::Legit);
    EXPECT_EQ(q->round.ids, QStringList {QStringLiteral("c3_rappel")});
    EXPECT_FALSE(q->round.trial);
    // Without an item the bank holds, there is nothing to ask.
    korvane::Round orphan = round(RoundType::Diff, {});
    // The id is set after `round` has run, which leaves the scenario empty as well as the item
    // unknown.
    orphan.ids = {QStringLiteral("no_such_item")};
    orphan.set = 99;
    EXPECT_FALSE(korvane::make_question(bank, orphan, rng));
    // A round with no ids at all gives an empty optional, like one whose id is unknown.
    EXPECT_FALSE(korvane::make_question(bank, round(RoundType::Approve, {}), rng));
}

}  // namespace
