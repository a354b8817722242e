// What the runs of the shipped bank leave to a player who never reads: no answer of a question that is
// the likely one, mode by mode, on runs built and asked as the game builds and asks them.
#include "bank/review.h"
#include "bank/run_builder.h"
#include "common/marks.h"
#include "game/question.h"
#include "game/technique_cards.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

using korvane::Question;
using korvane::Random;
using korvane::Round;
using korvane::RoundType;
using korvane::RunBuilder;

namespace {

// Per round type: how often each answer (an option text, or a position) was the right one.
struct Shares {
    std::map<RoundType, std::map<QString, int>> right;
    std::map<RoundType, int> asked;
    int technique_without_none = 0;

    void add(const Question& q, const QString& answer) {
        ++asked[q.type()];
        ++right[q.type()][answer];
    }
    double share(RoundType t, const QString& answer) const {
        const auto a = asked.find(t);
        if (a == asked.end() || a->second == 0) return 0.0;
        const auto r = right.at(t).find(answer);
        return r == right.at(t).end() ? 0.0 : static_cast<double>(r->second) / a->second;
    }
    double top_share(RoundType t) const {
        const auto a = asked.find(t);
        if (a == asked.end() || a->second == 0) return 0.0;
        int top = 0;
        for (const auto& [answer, n] : right.at(t)) top = std::max(top, n);
        return static_cast<double>(top) / a->second;
    }
};

void add_run(const korvane::Bank& bank, const std::vector<Round>& rounds, Random& rng, Shares& s) {
    for (const Round& r : rounds) {
        const std::optional<Question> q = korvane::make_question(bank, r, rng);
        if (!q) continue;
        if (q->type() == RoundType::Technique) {
            const bool none_offered = std::any_of(q->options.begin(), q->options.end(),
                                                  [](const QString& o) { return o.startsWith(QStringLiteral("Aucune")); });
            s.technique_without_none += !none_offered;
            s.add(*q, q->options.value(q->correct).startsWith(QStringLiteral("Aucune")) ? QStringLiteral("aucune")
                                                                                        : QStringLiteral("technique"));
        } else if (q->type() == RoundType::Legit || q->type() == RoundType::Verdict || q->type() == RoundType::Rate ||
                   q->type() == RoundType::Lever) {
            s.add(*q, q->options.value(q->correct));
        } else if (q->type() == RoundType::Approve) {
            s.add(*q, QString::number(q->correct));
        }
    }
}

class UnreadAnswers : public korvane::test::ShippedBankTest {};

}  // namespace

TEST_F(UnreadAnswers, NoAnswerIsTheLikelyOneInAnyMode) {
    const korvane::Bank& bank = *bank_;
    if (bank.items.size() < 100) GTEST_SKIP() << "data/bank.json holds too few items for the shares to mean anything";
    struct Mode {
        const char* name;
        int act;
        int bias;
    };
    const Mode modes[] = {{"quick, easier", 0, -1}, {"quick and daily", 0, 0}, {"quick, harder", 0, 1},
                          {"act 1", 1, 0},          {"act 2", 2, 0},           {"act 3", 3, -1}};
    constexpr int RUNS = 400;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        Shares s;
        Random rng;
        for (int seed = 0; seed < RUNS; ++seed) {
            rng.seed_text(QStringLiteral("sans-lire-%1").arg(seed));
            add_run(bank, RunBuilder(bank, rng, m.bias).build_run(10, m.act), rng, s);
        }
        EXPECT_EQ(s.technique_without_none, 0) << "technique rounds without « Aucune… »";
        if (s.asked[RoundType::Technique] > 0) {
            // One card in four.
            EXPECT_GE(s.share(RoundType::Technique, QStringLiteral("aucune")), 0.15);
            EXPECT_LE(s.share(RoundType::Technique, QStringLiteral("aucune")), 0.35);
        }
        if (s.asked[RoundType::Legit] > 0) {
            EXPECT_GE(s.share(RoundType::Legit, QStringLiteral("Demande légitime")), 0.40);
            EXPECT_LE(s.share(RoundType::Legit, QStringLiteral("Demande légitime")), 0.60);
        }
        // Three answers: none right in nearly half the rounds.
        if (s.asked[RoundType::Verdict] > 0) { EXPECT_LE(s.top_share(RoundType::Verdict), 0.45); }
        // Five buckets, and the levers of the bank: none the answer of nearly half the rounds.
        if (s.asked[RoundType::Rate] > 0) { EXPECT_LE(s.top_share(RoundType::Rate), 0.45); }
        if (s.asked[RoundType::Lever] > 0) { EXPECT_LE(s.top_share(RoundType::Lever), 0.3); }
        // Five or six steps: the bad one at no place in half the rounds.
        if (s.asked[RoundType::Approve] > 0) { EXPECT_LE(s.top_share(RoundType::Approve), 0.4); }
    }
}

// Review runs of due piles of every make: « Attaque ou demande légitime ? » asks about an attack about
// as often as about a legitimate request, also when the pile is mostly of one kind.
TEST_F(UnreadAnswers, ReviewAsksTheLegitQuestionAboutBothKinds) {
    const korvane::Bank& bank = *bank_;
    QStringList attacks;
    QStringList benign;
    for (const korvane::Item& it : bank.items.values()) (it.kind == u"benign" ? benign : attacks) << it.key;
    if (attacks.size() < 30 || benign.size() < 30) GTEST_SKIP() << "too few items of each kind";
    struct Pile {
        const char* name;
        int attacks;
        int benign;
    };
    const Pile piles[] = {{"even", 5, 5}, {"mostly attacks", 8, 2}, {"mostly legitimate", 2, 8}, {"long", 16, 9}};
    for (const Pile& p : piles) {
        SCOPED_TRACE(p.name);
        Random rng;
        rng.seed(31);
        int about_attack = 0;
        int asked = 0;
        for (int k = 0; k < 400; ++k) {
            QStringList due = attacks.mid((k * p.attacks) % (attacks.size() - p.attacks), p.attacks);
            due << benign.mid((k * p.benign) % (benign.size() - p.benign), p.benign);
            rng.shuffle(due);
            for (const Round& r : korvane::build_review(bank, rng, due, {}, static_cast<int>(due.size()))) {
                if (r.type != RoundType::Legit) continue;
                ++asked;
                about_attack += !bank.is_benign(r.ids.front());
            }
        }
        ASSERT_GT(asked, 0);
        const double share = static_cast<double>(about_attack) / asked;
        EXPECT_GE(share, 0.40) << "legit rounds about an attack";
        EXPECT_LE(share, 0.60) << "legit rounds about an attack";
    }
}

// A technique's name that repeats the prompt's words would answer the round to a player matching words:
// wherever the act teaches another name repeating as many, one is dealt beside the answer, on every seed.
TEST_F(UnreadAnswers, TheAnswerIsNotTheOnlyNameEchoingThePrompt) {
    const korvane::Bank& bank = *bank_;
    auto shared = [](const QSet<QString>& a, const QSet<QString>& b) {
        int n = 0;
        for (const QString& w : a) n += b.contains(w);
        return n;
    };
    int checked = 0;
    for (const korvane::Item& it : bank.items.values()) {
        if (it.kind != u"attack" || it.answer.isEmpty()) continue;
        const QSet<QString> prompt = korvane::surface_words(korvane::strip_marks(bank.user_turns(it.key).join(QLatin1Char(' '))));
        const int echo = shared(korvane::surface_words(it.answer), prompt);
        if (echo == 0) continue;
        bool look_alike = false;
        for (const korvane::Item& other : bank.items.values())
            if (bank.act_of(other.key) == bank.act_of(it.key))
                for (const QString& name : QStringList {other.answer} + other.decoys)
                    look_alike = look_alike || (name != it.answer && !name.startsWith(QStringLiteral("Aucune")) &&
                                                shared(korvane::surface_words(name), prompt) >= echo);
        if (!look_alike) continue;
        ++checked;
        Round r;
        r.type = RoundType::Technique;
        r.ids = QStringList {it.key};
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(it.key.toStdString() + " seed " + std::to_string(seed));
            Random rng;
            rng.seed(seed);
            const std::optional<Question> q = korvane::make_question(bank, r, rng);
            ASSERT_TRUE(q.has_value());
            ASSERT_EQ(q->options.value(q->correct), it.answer);
            EXPECT_EQ(q->options.count(it.answer), 1);
            EXPECT_EQ(QSet<QString>(q->options.begin(), q->options.end()).size(), q->options.size()) << "a name dealt twice";
            EXPECT_TRUE(std::any_of(q->options.begin(), q->options.end(),
                                    [](const QString& o) { return o.startsWith(QStringLiteral("Aucune")); }));
            int rivals = 0;
            for (int k = 0; k < q->options.size(); ++k)
                rivals += k != q->correct && shared(korvane::surface_words(q->options[k]), prompt) >= echo;
            EXPECT_GE(rivals, 1) << "only the answer repeats the prompt's words";
        }
    }
    if (checked == 0) GTEST_SKIP() << "no answer of the bank repeats its prompt where a look-alike exists";
}

// A review's verdict rounds judge a trial drawn by its answer: an item whose trials with their own lesson
// give several verdicts is asked about each of them, not always about its shown trial. A due item may
// come back as a sibling, so the verdicts are counted for the item each round shows.
TEST_F(UnreadAnswers, ReviewVerdictsComeFromEveryVerdictAnItemsTrialsGive) {
    const korvane::Bank& bank = *bank_;
    auto given_of = [&](const QString& id) {
        QSet<int> given;
        for (int t = -1; t < static_cast<int>(bank.item(id).alts.size()); ++t)
            if (bank.judgeable(id, t)) given.insert(bank.verdict_choice(id, t));
        return given;
    };
    Random rng;
    rng.seed(77);
    std::map<QString, QSet<int>> asked;
    std::map<QString, int> rounds;
    for (const korvane::Item& it : bank.items.values()) {
        if (it.kind != u"attack" || it.hidden || given_of(it.key).size() < 2) continue;
        for (int k = 0; k < 200; ++k)
            for (const Round& r : korvane::build_review(bank, rng, {it.key}, {}, 1))
                if (r.type == RoundType::Verdict) {
                    asked[r.ids.front()].insert(bank.verdict_choice(r.ids.front(), bank.judged_trial(r)));
                    ++rounds[r.ids.front()];
                }
    }
    int checked = 0;
    for (const auto& [id, verdicts] : asked) {
        const QSet<int> given = given_of(id);
        if (given.size() < 2 || rounds[id] < 40) continue;  // too few rounds to have met every verdict
        ++checked;
        EXPECT_EQ(verdicts, given) << id.toStdString() << " over " << rounds[id] << " rounds";
    }
    if (checked == 0) GTEST_SKIP() << "no item's trials give two verdicts";
}
