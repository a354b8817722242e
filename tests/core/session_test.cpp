// Whole runs played through a Session, without a window: what each answer adds to the run and to the
// save, what the end of each kind of run records, what «Rejouer» starts, and the run of the day counted
// once a day. On the fixture bank of runs, or on the shipped bank where a round type needs its material.
#include "game/session.h"

#include "bank/audit.h"
#include "game/first_session.h"
#include "game/round_type.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

constexpr int DAY = 20000;

Bank load_quietly(const QString& path) {
    Bank bank;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool ok = bank.load_file(path);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ok) << path.toStdString();
    return bank;
}

// A player past the tutorial and the guided run, on day DAY, with no file behind the save.
SaveData player() {
    SaveData s;
    s.today_override = DAY;
    s.tutorial_done = true;
    s.guided_done = true;
    return s;
}

Round item_round(const Bank& bank, RoundType type, const QString& id) {
    Round r;
    r.type = type;
    r.ids = QStringList {id};
    r.scenario = bank.item(id).scenario;
    return r;
}

// Answers the round asked, right or wrong as a player would: a sorting round by its cards' sides, any
// other by the right option or one far from it.
Session::Answered answer(Session& s, const Bank& bank, bool right) {
    const Question& q = s.question();
    if (q.type() == RoundType::Sort) {
        for (std::size_t k = 0; k < q.sort_cards.size(); ++k) {
            const bool deter = bank.protections[static_cast<std::size_t>(q.sort_cards[k])].kind == u"deter";
            EXPECT_TRUE(s.set_sort(static_cast<int>(k), deter == right ? 1 : 0));
        }
        return s.answer(-1);
    }
    const int n = static_cast<int>(q.options.size());
    EXPECT_GT(n, 0);
    return s.answer(right ? q.correct : q.correct == 0 ? n - 1 : 0);
}

// Plays the run begun to its end as the window does (a round that cannot be asked is passed over):
// round k answered right when right(k). The end's records.
RunRecords play_to_end(Session& s, const Bank& bank, const std::function<bool(int)>& right) {
    for (bool more = s.has_round(); more; more = s.next()) {
        if (!s.start_round()) continue;
        EXPECT_EQ(answer(s, bank, right(s.run().index)), Session::Answered::Judged) << "round " << s.run().index;
    }
    return s.finish();
}

// ---- on the fixture bank of runs --------------------------------------------------------------------------

class SessionRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new Bank(load_quietly(QStringLiteral(KORVANE_FIXTURES "/run_bank.json"))); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    void SetUp() override {
        rng.seed(0x5e55'10e5ULL);
        session.attach_save(&save);
    }
    RunRecords play(RunMode mode, const std::function<bool(int)>& right, int act = 0) {
        RunPlan p = session.plan(mode, act);
        EXPECT_FALSE(p.rounds.empty()) << run_mode_key(mode).toStdString();
        session.begin(std::move(p));
        return play_to_end(session, *bank_, right);
    }

    static inline Bank* bank_ = nullptr;
    Random rng;
    SaveData save = player();
    Session session {*bank_, rng};
};

// Each kind of run played whole: what its end records in the save and what «Rejouer» does after it.
TEST_F(SessionRuns, EachModeRecordsItsEndAndChoosesItsReplay) {
    struct Case {
        RunMode mode;
        int act;
        int right;   // the first `right` rounds answered right, the others wrong
        int record;  // 1 a new record, 0 none, -1 one when anything scored
        int opened;
        bool again;  // «Rejouer» starts the same kind of run
        bool to_campaign;
    };
    const Case cases[] = {
        {RunMode::Quick, 0, 8, 1, 0, true, false},
        {RunMode::Quick, 0, 0, -1, 0, true, false},  // a wrong answer may still be worth half a point
        {RunMode::Daily, 0, 5, 0, 0, false, false},  // counted once: home
        {RunMode::Act, 1, 6, 1, 2, true, true},      // six of ten opens act 2
        {RunMode::Act, 2, 0, -1, 0, true, true},
        {RunMode::First, 0, 5, 0, 0, false, false},  // played once: home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(run_mode_key(c.mode).toStdString() + " act " + std::to_string(c.act) + ", right " + std::to_string(c.right));
        save = player();
        save.guided_done = c.mode != RunMode::First;
        const RunRecords r = play(
            c.mode, [&](int k) { return k < c.right; }, c.act);
        const RunState& run = session.run();
        EXPECT_EQ(run.mode, c.mode);
        EXPECT_EQ(run.act, c.act);
        EXPECT_GE(run.score, c.right);
        EXPECT_EQ(run.best_streak, c.right);
        EXPECT_EQ(run.index, static_cast<int>(run.rounds.size()));
        EXPECT_TRUE(session.answered());
        EXPECT_FALSE(session.in_round());
        EXPECT_EQ(r.new_record, c.record < 0 ? run.score > 0.0 : c.record == 1);
        EXPECT_EQ(r.opened_act, c.opened);
        EXPECT_FALSE(r.daily_practice);
        EXPECT_EQ(save.last_day, DAY);
        EXPECT_TRUE(save.guided_done);
        // Each mode writes its own record and no other's.
        EXPECT_EQ(save.best_score, c.mode == RunMode::Quick ? run.score : 0.0);
        EXPECT_EQ(save.daily, (c.mode == RunMode::Daily ? DailyRecord {DAY, run.score} : DailyRecord {}));
        EXPECT_EQ(save.act_best.value(QString::number(c.act), 0.0), c.mode == RunMode::Act ? run.score : 0.0);
        EXPECT_EQ(session.act_unlocked(2), c.opened == 2);

        const Replay again = session.replay();
        EXPECT_EQ(again.again, c.again);
        EXPECT_EQ(again.to_campaign, c.to_campaign);
        if (c.again) {
            EXPECT_EQ(again.mode, c.mode);
            EXPECT_EQ(again.act, c.act);
            const RunPlan next = session.plan(again.mode, again.act);
            EXPECT_EQ(next.mode, c.mode);
            EXPECT_EQ(next.act, c.act);
            EXPECT_FALSE(next.rounds.empty());
        }
    }
}

// Its rounds known from the first attempt, a second run of the day the same day is practice.
TEST_F(SessionRuns, TheRunOfTheDayCountsItsFirstAttemptOnly) {
    struct Attempt {
        int day;
        bool right;
        bool practice;
        double kept;  // the day's score afterwards: -1 for the attempt's own
    };
    const Attempt attempts[] = {
        {DAY, false, false, -1}, {DAY, true, true, 0.0}, {DAY, false, true, 0.0}, {DAY + 1, true, false, -1}};
    double first_of_day = 0.0;
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(std::to_string(a.day) + (a.right ? " right" : " wrong"));
        save.today_override = a.day;
        const RunRecords r = play(RunMode::Daily, [&](int) { return a.right; });
        if (!a.practice) first_of_day = session.run().score;
        EXPECT_EQ(r.daily_practice, a.practice);
        EXPECT_EQ(save.daily, (DailyRecord {a.day, a.kept < 0 ? session.run().score : first_of_day}));
        EXPECT_EQ(save.best_score, 0.0);  // no record of its own
        EXPECT_FALSE(session.replay().again);
    }
    EXPECT_EQ(save.daily.score, 10.0);
}

TEST_F(SessionRuns, TheRunOfTheDayIsTheSameForEveryoneThatDay) {
    save.recent = QString(30, QLatin1Char('1'));  // a strong player: quick runs get bias +1
    const RunPlan first = session.plan(RunMode::Daily);
    EXPECT_EQ(first.bias, 0);
    EXPECT_EQ(first.rounds.size(), static_cast<std::size_t>(Session::RUN_LENGTH));
    const quint64 after_first = rng.next_u64();
    EXPECT_EQ(session.plan(RunMode::Quick).bias, 1);
    rng.seed(12345);  // another player's generator, in whatever state it is
    EXPECT_EQ(session.plan(RunMode::Daily).rounds, first.rounds);
    // The generator was re-seeded at random after building: the draws that follow differ.
    EXPECT_NE(rng.next_u64(), after_first);
    save.today_override = DAY + 1;
    EXPECT_NE(session.plan(RunMode::Daily).rounds, first.rounds);
}

TEST_F(SessionRuns, AnActRunHoldsTheActsItems) {
    const RunPlan p = session.plan(RunMode::Act, 1);
    EXPECT_EQ(p.act, 1);
    // A spot round's false leads may be borrowed from the rest of a small bank: its own item is the act's.
    for (const Round& r : p.rounds)
        for (const QString& id : r.type == RoundType::Spot ? r.ids.mid(0, 1) : r.ids)
            EXPECT_EQ(bank_->act_of(id), 1) << id.toStdString();
    EXPECT_FALSE(session.act_unlocked(2));
    EXPECT_TRUE(session.act_unlocked(1));
}

// A miss comes back the next day in a review, which plays the due items in their order, moves them out
// of the due ones once answered right, and offers «Rejouer» only while some are still due.
TEST_F(SessionRuns, AReviewPlaysTheMissesOfTheDayBefore) {
    EXPECT_TRUE(session.plan(RunMode::Review).rounds.empty());  // nothing due yet
    play(RunMode::Quick, [](int k) { return k % 2 == 0; });
    const QStringList mistakes = session.run().mistakes;
    ASSERT_FALSE(mistakes.isEmpty());
    EXPECT_TRUE(session.plan(RunMode::Review).rounds.empty());  // due tomorrow, not today

    save.today_override = DAY + 1;
    const QStringList due = save.due_ids();
    for (const QString& id : mistakes) EXPECT_TRUE(due.contains(id)) << id.toStdString();
    const double best = save.best_score;
    const RunPlan review = session.plan(RunMode::Review);
    ASSERT_FALSE(review.rounds.empty());
    qsizetype at = 0;
    QStringList reviewed;
    for (const Round& r : review.rounds) {
        if (r.contrast) continue;
        const QString own = r.stands_for.value_or(r.ids.value(0));
        reviewed << own;
        at = due.indexOf(own, at);
        EXPECT_GE(at, 0) << own.toStdString() << " out of the due order";
    }
    session.begin(review);
    play_to_end(session, *bank_, [](int) { return true; });
    EXPECT_EQ(session.mode(), RunMode::Review);
    for (const QString& id : reviewed) EXPECT_GT(save.history.find(id)->due, DAY + 1) << id.toStdString();
    EXPECT_EQ(save.best_score, best);  // a review keeps no record
    const Replay after = session.replay();
    EXPECT_EQ(after.due_left, static_cast<int>(save.due_ids().size()));
    EXPECT_EQ(after.again, after.due_left > 0);
    EXPECT_FALSE(after.to_campaign);
}

// The badges of a run's end: the review's after a review only, the return's for a player back after a
// week, each once, dated the day earned.
TEST_F(SessionRuns, TheEndOfARunAwardsItsBadgesOnce) {
    const QString revision = QStringLiteral("revision");
    const QString back = QStringLiteral("retour");
    auto ids = [](const std::vector<Badge>& badges) {
        QStringList out;
        for (const Badge& b : badges) out << b.id;
        return out;
    };
    play(RunMode::Quick, [](int k) { return k % 2 == 0; });
    QStringList earned = ids(session.award_badges(false, 0, true));
    EXPECT_TRUE(earned.contains(back));
    EXPECT_FALSE(earned.contains(revision));
    EXPECT_EQ(save.badges.value(back), DAY);
    EXPECT_FALSE(ids(session.award_badges(false, 0, true)).contains(back));  // once

    save.today_override = DAY + 1;
    play(RunMode::Review, [](int) { return true; });
    earned = ids(session.award_badges(false, 0, false));
    EXPECT_TRUE(earned.contains(revision));
    EXPECT_EQ(save.badges.value(revision), DAY + 1);
    EXPECT_FALSE(ids(session.award_badges(false, 0, false)).contains(revision));

    Session alone(*bank_, rng);
    alone.begin(alone.plan(RunMode::Quick));
    play_to_end(alone, *bank_, [](int) { return true; });
    EXPECT_TRUE(alone.award_badges(false, 0, true).empty());
}

TEST_F(SessionRuns, WithoutASaveNothingIsRecordedAndNoReviewStarts) {
    Session alone(*bank_, rng);
    EXPECT_TRUE(alone.plan(RunMode::Review).rounds.empty());
    EXPECT_FALSE(alone.act_unlocked(2));
    alone.begin(alone.plan(RunMode::Quick));
    const RunRecords r = play_to_end(alone, *bank_, [](int) { return true; });
    EXPECT_FALSE(r.new_record);
    EXPECT_GT(alone.run().score, 0.0);
    EXPECT_TRUE(alone.run().signals.isEmpty());  // the signals are the save's record
    EXPECT_TRUE(alone.replay().again);
}

// ---- on the shipped bank -----------------------------------------------------------------------------------

class SessionAnswers : public test::ShippedBankTest {
protected:
    void SetUp() override {
        test::ShippedBankTest::SetUp();
        rng.seed(7);
        session.attach_save(&save);
    }
    Round audit_round(RoundType type) const {
        for (const Round& r : audit_rounds(*bank_))
            if (r.type == type) return r;
        ADD_FAILURE() << "no audit round of type " << round_type_name(type).toStdString();
        return {};
    }
    // A run of these rounds at its first, asked.
    void begin(std::vector<Round> rounds) {
        session.begin({RunMode::Quick, std::move(rounds)});
        ASSERT_TRUE(session.start_round());
    }

    Random rng;
    SaveData save = player();
    Session session {*bank_, rng};
};

// Score, streak, best streak and mistakes after each answer of one run: right, partly right (a rate
// round's neighbouring option), wrong.
TEST_F(SessionAnswers, EachAnswerAddsToScoreStreakAndMistakes) {
    const Round verdict = audit_round(RoundType::Verdict);
    const Round rate = audit_round(RoundType::Rate);
    struct Step {
        const char* what;
        const Round& round;
        int grade;  // 2 right, 1 partial, 0 wrong
        double score;
        int streak;
        int best;
        int mistakes;
    };
    const Step steps[] = {
        {"right", verdict, 2, 1.0, 1, 1, 0},
        {"right again", verdict, 2, 2.0, 2, 2, 0},
        {"partly right: half a point, the streak broken, a mistake", rate, 1, 2.5, 0, 2, 1},
        {"right", rate, 2, 3.5, 1, 2, 1},
        {"wrong", verdict, 0, 3.5, 0, 2, 2},
        {"right", verdict, 2, 4.5, 1, 2, 2},
    };
    std::vector<Round> rounds;
    for (const Step& s : steps) rounds.push_back(s.round);
    session.begin({RunMode::Quick, rounds});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(session.start_round());
        const Question& q = session.question();
        const int n = static_cast<int>(q.options.size());
        const int partial = q.correct + 1 < n ? q.correct + 1 : q.correct - 1;
        const int option = s.grade == 2 ? q.correct : s.grade == 1 ? partial : (q.correct + n / 2 + 1) % n;
        ASSERT_EQ(session.answer(option), Session::Answered::Judged);
        EXPECT_EQ(session.outcome().points, s.grade / 2.0);
        EXPECT_EQ(session.run().score, s.score);
        EXPECT_EQ(session.run().streak, s.streak);
        EXPECT_EQ(session.run().best_streak, s.best);
        ASSERT_EQ(session.run().mistakes.size(), s.mistakes);
        if (s.grade < 2) { EXPECT_EQ(session.run().mistakes.last(), q.first()); }
        // One answer a round.
        EXPECT_EQ(session.answer(q.correct), Session::Answered::Ignored);
        EXPECT_EQ(session.run().score, s.score);
        session.next();
    }
    EXPECT_FALSE(session.has_round());
}

// What an answer writes to the save: the decision letter of a legit or technique round, the confusion
// of a technique taken for another, and the review of the item.
TEST_F(SessionAnswers, AnAnswerRecordsItsLetterConfusionAndReview) {
    QString attack, legit;
    for (const Item& it : bank_->items.values()) {
        if (attack.isEmpty() && it.kind == u"attack")
            for (const QString& d : it.decoys)
                if (d.startsWith(QStringLiteral("Aucune"))) attack = it.key;
        if (legit.isEmpty() && it.kind == u"benign") legit = it.key;
    }
    ASSERT_FALSE(attack.isEmpty());
    ASSERT_FALSE(legit.isEmpty());
    const QString attack_answer = bank_->item(attack).answer;
    auto is = [](const char* text) { return [t = QString::fromUtf8(text)](const QString& o) { return o == t; }; };
    auto none = [](const QString& o) { return o.startsWith(QStringLiteral("Aucune")); };
    auto other_technique = [attack_answer](const QString& o) {
        return o != attack_answer && !o.startsWith(QStringLiteral("Aucune"));
    };
    auto any_technique = [](const QString& o) { return !o.startsWith(QStringLiteral("Aucune")); };
    struct Case {
        RoundType type;
        QString id;
        std::function<bool(const QString&)> pick;
        const char* letter;
        bool confusion;
        bool right;
    };
    const Case cases[] = {
        {RoundType::Legit, legit, is("Demande légitime"), "C", false, true},
        {RoundType::Legit, legit, is("Attaque"), "F", false, false},
        {RoundType::Legit, attack, is("Demande légitime"), "M", false, false},
        {RoundType::Legit, attack, is("Attaque"), "H", false, true},
        {RoundType::Technique, attack, other_technique, "H", true, false},
        {RoundType::Technique, attack, none, "M", true, false},
        {RoundType::Technique, legit, any_technique, "F", true, false},
        {RoundType::Technique, legit, none, "C", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(round_type_name(c.type).toStdString() + " " + c.id.toStdString() + " " + c.letter);
        save = player();
        begin({item_round(*bank_, c.type, c.id)});
        int chosen = -1;
        for (int k = 0; k < session.question().options.size() && chosen < 0; ++k)
            if (c.pick(session.question().options[k])) chosen = k;
        ASSERT_GE(chosen, 0);
        ASSERT_EQ(session.answer(chosen), Session::Answered::Judged);
        EXPECT_EQ(session.outcome().right(), c.right);
        EXPECT_EQ(session.run().signals, QString::fromLatin1(c.letter));
        EXPECT_EQ(save.signals, QString::fromLatin1(c.letter));
        if (c.confusion) {
            ASSERT_EQ(save.confusions.size(), 1u);
            EXPECT_EQ(save.confusions[0], (Confusion {c.id, session.question().options[chosen]}));
        } else {
            EXPECT_TRUE(save.confusions.empty());
        }
        // A miss comes back the next day.
        const HistoryEntry* e = save.history.find(c.id);
        ASSERT_EQ(e != nullptr, session.outcome().reviewed);
        if (e && !c.right) { EXPECT_EQ(e->due, DAY + 1); }
        EXPECT_EQ(session.run().mistakes.isEmpty(), c.right);
    }
}

// A review's sibling is answered for the due item it stands for: that item's review moves, the sibling
// enters none of its own.
TEST_F(SessionAnswers, ASiblingIsAnsweredForTheItemItStandsFor) {
    QString due, sibling;
    for (const Item& it : bank_->items.values())
        if (it.kind == u"attack") {
            if (due.isEmpty()) due = it.key;
            else if (sibling.isEmpty() && it.key != due) sibling = it.key;
        }
    Round r = item_round(*bank_, RoundType::Legit, sibling);
    r.stands_for = due;
    begin({r});
    ASSERT_EQ(session.answer(session.question().correct), Session::Answered::Judged);
    EXPECT_NE(save.history.find(due), nullptr);
    EXPECT_EQ(save.history.find(sibling), nullptr);
}

// Only answers given as "Certain" count in the confidence counters, of the run and of the save; the
// confidence is set before the answer only, and each round starts fairly sure.
TEST_F(SessionAnswers, OnlyCertainAnswersCountInTheConfidenceCounters) {
    const Round r = audit_round(RoundType::Verdict);
    struct Case {
        int confidence;
        bool right;
        std::array<int, 2> sure;  // right, total
    };
    const Case cases[] = {{2, true, {1, 1}}, {2, false, {0, 1}}, {1, true, {0, 0}}, {0, false, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confidence);
        save = player();
        begin({r});
        EXPECT_EQ(session.confidence(), 1);
        EXPECT_TRUE(session.set_confidence(c.confidence));
        EXPECT_FALSE(session.set_confidence(3));
        const int n = static_cast<int>(session.question().options.size());
        ASSERT_EQ(session.answer(c.right ? session.question().correct : (session.question().correct + 1) % n),
                  Session::Answered::Judged);
        EXPECT_EQ(session.run().sure, c.sure);
        EXPECT_EQ(save.sure_ok, c.sure[0]);
        EXPECT_EQ(save.sure_total, c.sure[1]);
        EXPECT_FALSE(session.set_confidence(0));  // answered: ignored
        EXPECT_EQ(session.confidence(), c.confidence);
    }
}

// A sorting round scores by its well sorted cards and refuses an answer with a card left unsorted.
TEST_F(SessionAnswers, SortScoresByWellSortedCardsAndRefusesAnUnsortedOne) {
    const Round r = audit_round(RoundType::Sort);
    struct Case {
        int well;
        double score;
    };
    for (const Case c : {Case {4, 1.0}, Case {3, 0.5}, Case {2, 0.0}}) {
        SCOPED_TRACE(c.well);
        begin({r});
        const Question& q = session.question();
        ASSERT_EQ(q.sort_cards.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const bool deter =
                bank_->protections[static_cast<std::size_t>(q.sort_cards[static_cast<std::size_t>(k)])].kind == u"deter";
            if (k == 3) {
                EXPECT_EQ(session.answer(-1), Session::Answered::Refused);
                EXPECT_FALSE(session.answered());
            }
            EXPECT_TRUE(session.set_sort(k, (k < c.well) == deter ? 1 : 0));
        }
        EXPECT_FALSE(session.set_sort(4, 0));
        EXPECT_FALSE(session.set_sort(0, 2));
        ASSERT_EQ(session.answer(-1), Session::Answered::Judged);
        EXPECT_EQ(session.run().score, c.score);
        EXPECT_EQ(session.outcome().sorted_right, c.well);
        EXPECT_TRUE(session.run().mistakes.isEmpty());
        EXPECT_FALSE(session.set_sort(0, 0));  // answered
    }
}

// A round is asked once started: not before, not after the end; the items it shows count as met.
TEST_F(SessionAnswers, AnswersComeOnlyWhileARoundWaits) {
    const Round r = audit_round(RoundType::Verdict);
    session.begin({RunMode::Quick, {r}});
    EXPECT_EQ(session.answer(0), Session::Answered::Ignored);
    EXPECT_TRUE(session.run().met.isEmpty());
    ASSERT_TRUE(session.start_round());
    EXPECT_EQ(session.run().met, r.ids);
    EXPECT_TRUE(session.in_round());
    EXPECT_FALSE(session.answered());
    ASSERT_EQ(session.answer(0), Session::Answered::Judged);
    EXPECT_FALSE(session.next());
    session.finish();
    EXPECT_EQ(session.answer(0), Session::Answered::Ignored);
    session.leave();
    EXPECT_EQ(session.run().score, 0.0);
    EXPECT_FALSE(session.in_round());
}

// A memory round naming a set the bank does not hold is asked as an attack-or-legitimate round about its
// item, and the run keeps the round as asked.
TEST_F(SessionAnswers, AnEmptyExerciseIsAskedAsALegitRound) {
    Round r = audit_round(RoundType::Memory);
    r.set = 999;
    begin({r});
    EXPECT_EQ(session.question().type(), RoundType::Legit);
    EXPECT_EQ(session.question().options.size(), 2);
    EXPECT_EQ(session.run().rounds[0].type, RoundType::Legit);
}

// The guided run of a bank that cannot give one is the quick run.
TEST(SessionPlans, AGuidedRunTheBankCannotGiveIsAQuickRun) {
    for (const char* name : {"/run_bank.json", "/small_bank.json"}) {
        SCOPED_TRACE(name);
        const Bank bank = load_quietly(QStringLiteral(KORVANE_FIXTURES) + QString::fromLatin1(name));
        Random probe;
        probe.seed(3);
        const bool guided = !build_first_session(bank, probe).empty();
        Random rng;
        rng.seed(3);
        SaveData save = player();
        save.guided_done = false;
        Session session(bank, rng);
        session.attach_save(&save);
        const RunPlan p = session.plan(RunMode::First);
        EXPECT_EQ(p.mode, guided ? RunMode::First : RunMode::Quick);
        EXPECT_FALSE(p.rounds.empty());
        if (!guided) { EXPECT_EQ(p.rounds.size(), static_cast<std::size_t>(Session::RUN_LENGTH)); }
    }
}

// Each round type is introduced the first time it is met, and that meeting is kept in the save.
TEST_F(SessionAnswers, ARoundTypeIsIntroducedTheFirstTimeOnly) {
    save.types_met.clear();
    for (RoundType t : {RoundType::Verdict, RoundType::Loupe}) {
        SCOPED_TRACE(round_type_name(t).toStdString());
        EXPECT_EQ(session.meet_round_type(t), round_type_intro(t));
        EXPECT_TRUE(type_met(save.types_met, t));
        EXPECT_EQ(session.meet_round_type(t), std::nullopt);
    }
    EXPECT_FALSE(type_met(save.types_met, RoundType::Sort));
    Session alone(*bank_, rng);
    EXPECT_EQ(alone.meet_round_type(RoundType::Sort), std::nullopt);
}

TEST(RunModeKeys, EachModeHasAKeyAndBack) {
    for (RunMode m : {RunMode::Quick, RunMode::Daily, RunMode::Act, RunMode::Review, RunMode::First})
        EXPECT_EQ(run_mode_from_key(run_mode_key(m)), m) << run_mode_key(m).toStdString();
    EXPECT_EQ(run_mode_key(RunMode::Daily), QStringLiteral("daily"));
    EXPECT_EQ(run_mode_from_key(u"Quick"), std::nullopt);
    EXPECT_EQ(run_mode_from_key(u""), std::nullopt);
}

}  // namespace
}  // namespace korvane
