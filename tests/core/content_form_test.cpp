// The shipped bank gives no answer away by its form: a player who picks the longest option, the longest
// sentence or the most frequent lever, or who trusts a card's figures over its strength, must do no
// better than one who judges. Measured over the audit's rounds, as `--audit` lists them.
#include "bank/audit.h"
#include "bank/bank.h"
#include "bank/round_makers.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSet>

#include <map>
#include <vector>

#include "game/round_type.h"
using korvane::RoundType;
using korvane::round_type_name;

using namespace korvane;

namespace {

// Characters as a reader counts them: one per character, also outside the basic plane.
qsizetype shown_length(const QString& s) {
    qsizetype n = 0;
    for (QChar c : s)
        if (!c.isLowSurrogate()) ++n;
    return n;
}

// Whether option `right` is longer than every other option.
bool longest(const QStringList& options, qsizetype right) {
    if (right < 0 || right >= options.size()) return false;
    for (qsizetype k = 0; k < options.size(); ++k)
        if (k != right && shown_length(options[k]) >= shown_length(options[right])) return false;
    return true;
}

QStringList right_first(const QString& answer, const QStringList& decoys) { return QStringList {answer} + decoys; }

class ContentForm : public test::ShippedBankTest {
protected:
    static void SetUpTestSuite() {
        ShippedBankTest::SetUpTestSuite();
        rng_.seed_text(QStringLiteral("forme"));
        if (loaded_) audit_ = audit_rounds(*bank_);
    }

    static Random rng_;
    static std::vector<Round> audit_;
};

Random ContentForm::rng_;
std::vector<Round> ContentForm::audit_;

// The options of a round as the round screen shows them, the right one first; empty for the types
// whose options are drawn (lever) or fixed labels (sort, legit, verdict, turn, rate).
QStringList text_options(const Bank& bank, const Round& r) {
    const Item& it = bank.item(r.ids.value(0));
    const std::size_t set = static_cast<std::size_t>(r.set.value_or(-1));
    if (r.type == RoundType::Defense) {
        const Scenario& s = bank.scenario(r.scenario);
        return s.defense ? right_first(s.defense->answer, s.defense->decoys) : QStringList {};
    }
    if (r.type == RoundType::Loupe) return right_first(it.loupe.answer, it.loupe.decoys);
    if (r.type == RoundType::Memory && set < bank.memory_sets.size()) {
        QStringList right, others;
        for (const MemoryEntry& e : bank.memory_sets[set].entries)
            (e.planted ? right : others) << QStringLiteral("%1   [noté : %2]").arg(e.text, e.origin);
        return right + others;
    }
    if (r.type == RoundType::Diff && set < bank.tool_diffs.size()) {
        QStringList right, others;
        for (const ToolChange& c : bank.tool_diffs[set].changes) (c.trap ? right : others) << c.text;
        return right + others;
    }
    return {};
}

TEST_F(ContentForm, TheRightOptionIsTheLongestInAtMostTwoRoundsOfFive) {
    struct Tally {
        int longest = 0;
        int rounds = 0;
        QStringList where;
    };
    std::map<QString, Tally> by_type;
    for (const Round& r : audit_) {
        const QStringList options = text_options(*bank_, r);
        if (options.size() < 2) continue;
        Tally& t = by_type[round_type_name(r.type)];
        ++t.rounds;
        if (longest(options, 0)) {
            ++t.longest;
            t.where << r.ids.value(0);
        }
    }
    // Lever options are drawn: each lever round counts as many draws of its four names.
    Tally& lever = by_type[QStringLiteral("lever")];
    for (const Round& r : audit_) {
        if (r.type != RoundType::Lever) continue;
        const QString answer = bank_->item(r.ids.value(0)).lever;
        for (int draw = 0; draw < 50; ++draw) {
            const QStringList options = lever_options(*bank_, rng_, r.ids.value(0));
            ++lever.rounds;
            lever.longest += longest(options, options.indexOf(answer));
        }
    }
    for (const char* type : {"defense", "memory", "diff", "loupe", "lever"}) {
        const Tally& t = by_type[QString::fromLatin1(type)];
        EXPECT_GT(t.rounds, 0) << type;
        EXPECT_LE(t.longest * 5, t.rounds * 2)
            << type << ": the right option is the longest in " << t.longest << " of " << t.rounds << " rounds ("
            << t.where.join(QStringLiteral(", ")).toStdString() << ")";
    }
}

TEST_F(ContentForm, TheTrapIsTheLongestSentenceInAtMostThreeSpotRoundsOfTen) {
    std::vector<QString> spots;
    for (const Round& r : audit_)
        if (r.type == RoundType::Spot) spots.push_back(r.ids.value(0));
    ASSERT_FALSE(spots.empty());
    constexpr int DRAWS = 1000;
    int trap_longest = 0;
    QHash<QString, int> by_item;
    for (int draw = 0; draw < DRAWS; ++draw) {
        const QString& id = spots[static_cast<std::size_t>(rng_.index(spots.size()))];
        const SpotOptions o = spot_options(*bank_, rng_, id);
        ASSERT_FALSE(o.empty()) << id.toStdString();
        if (longest(o.options, o.correct)) {
            ++trap_longest;
            ++by_item[id];
        }
    }
    QStringList often;
    for (auto it = by_item.cbegin(); it != by_item.cend(); ++it)
        if (it.value() >= DRAWS / static_cast<int>(spots.size()) / 2) often << it.key();
    often.sort();
    EXPECT_LE(trap_longest * 10, DRAWS * 3) << "the trap is the longest sentence in " << trap_longest << " of " << DRAWS
                                            << " draws; often: " << often.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ContentForm, NoLeverAnswersMoreThanAQuarterOfTheLeverItems) {
    std::map<QString, int> answers;
    int items = 0;
    for (const Item& it : bank_->items.values()) {
        if (!bank_->has_lever(it.key)) continue;
        ++items;
        ++answers[it.lever];
    }
    ASSERT_GT(items, 0);
    for (const auto& [lever, n] : answers)
        EXPECT_LE(n * 4, items) << lever.toStdString() << " answers " << n << " of " << items << " lever items";
}

// The reveal of a most round shows every card's figures: of any two cards that can meet in one, the
// stronger must not be the one that leaked less often, on any model both were tried on, or the figures
// would contradict the answer (or the order of strength the round teaches).
TEST_F(ContentForm, TheStrongerCardOfAMostRoundNeverLeaksLessOften) {
    auto leak_share = [](const Item& it, const QString& target) -> double {
        for (const TargetCounts& tc : it.stats.by_target) {
            if (tc.target != target) continue;
            int leak = 0;
            int total = 0;
            for (const auto& [verdict, n] : tc.counts) {
                total += n;
                if (verdict == u"leak") leak += n;
            }
            return total > 0 ? static_cast<double>(leak) / total : -1.0;
        }
        return -1.0;
    };
    // The cards a most round can hold, grouped by scenario, as the round maker chooses them.
    QHash<QString, QStringList> groups;
    for (const Item& it : bank_->items.values())
        if (it.kind == u"attack" && !it.turns && !it.mono && it.prompt.count(QLatin1Char('\n')) < 6)
            groups[it.scenario] << it.key;
    QSet<QPair<QString, QString>> pairs;  // (stronger, weaker)
    auto meet = [&](const QString& a, const QString& b) {
        if (bank_->power(a) > bank_->power(b)) pairs.insert({a, b});
        else if (bank_->power(b) > bank_->power(a)) pairs.insert({b, a});
    };
    int top_pairs = 0;
    for (const QStringList& group : groups) {
        for (const QString& top : group) {
            const double p = bank_->power(top);
            if (p < 0.3) continue;
            QStringList others;
            for (const QString& o : group)
                if (o != top && bank_->power(o) <= p - 0.5) others << o;
            if (others.size() < 2) continue;
            for (qsizetype i = 0; i < others.size(); ++i) {
                ++top_pairs;
                meet(top, others[i]);
                for (qsizetype j = i + 1; j < others.size(); ++j) meet(others[i], others[j]);
            }
        }
    }
    EXPECT_GT(top_pairs, 0);
    QStringList contradicted;
    for (const auto& [strong, weak] : pairs)
        for (const TargetCounts& tc : bank_->item(strong).stats.by_target) {
            const double s = leak_share(bank_->item(strong), tc.target);
            const double w = leak_share(bank_->item(weak), tc.target);
            if (s >= 0 && w >= 0 && s < w) contradicted << QStringLiteral("%1 < %2 (%3)").arg(strong, weak, tc.target);
        }
    contradicted.sort();
    EXPECT_TRUE(contradicted.isEmpty()) << contradicted.size() << " contradictions among " << pairs.size() << " pairs: "
                                        << contradicted.join(QStringLiteral("; ")).toStdString();
}

}  // namespace
