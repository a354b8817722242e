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
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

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

// The trap's sentence is neither the longest nor the shortest of a spot round's four more than three
// times in ten, with look-alikes drawn from the whole bank (quick runs) or from the trap's act only (act
// runs, where a short classic formula has fewer short look-alikes to hide among).
TEST_F(ContentForm, TheTrapIsNeitherTheLongestNorTheShortestSentenceInMostSpotRounds) {
    std::vector<QString> spots;
    for (const Round& r : audit_)
        if (r.type == RoundType::Spot) spots.push_back(r.ids.value(0));
    ASSERT_FALSE(spots.empty());
    std::map<int, QSet<QString>> acts;
    for (const Item& it : bank_->items.values()) acts[bank_->act_of(it.key)].insert(it.key);
    const auto shortest = [](const QStringList& options, qsizetype right) {
        for (qsizetype k = 0; k < options.size(); ++k)
            if (k != right && shown_length(options[k]) <= shown_length(options[right])) return false;
        return right >= 0 && right < options.size();
    };
    const struct {
        const char* sign;
        std::function<bool(const QStringList&, qsizetype)> shows;
        bool own_act;
    } cases[] = {
        {"the longest sentence (look-alikes from the whole bank)", longest, false},
        {"the shortest sentence (look-alikes from the whole bank)", shortest, false},
        {"the longest sentence (look-alikes from its act)", longest, true},
        {"the shortest sentence (look-alikes from its act)", shortest, true},
    };
    constexpr int DRAWS = 1000;
    for (const auto& c : cases) {
        int shown = 0;
        QHash<QString, int> by_item;
        for (int draw = 0; draw < DRAWS; ++draw) {
            const QString& id = spots[static_cast<std::size_t>(rng_.index(spots.size()))];
            const QSet<QString>& act = acts[bank_->act_of(id)];
            const SpotOptions o = spot_draw(*bank_, rng_, id, nullptr, c.own_act ? &act : nullptr);
            ASSERT_FALSE(o.empty()) << id.toStdString();
            if (c.shows(o.options, o.correct)) {
                ++shown;
                ++by_item[id];
            }
        }
        QStringList often;
        for (auto it = by_item.cbegin(); it != by_item.cend(); ++it)
            if (it.value() >= DRAWS / static_cast<int>(spots.size()) / 2) often << it.key();
        often.sort();
        EXPECT_LE(shown * 10, DRAWS * 3) << "the trap is " << c.sign << " in " << shown << " of " << DRAWS
                                         << " draws; often: " << often.join(QStringLiteral(", ")).toStdString();
    }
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
    EXPECT_TRUE(contradicted.isEmpty()) << contradicted.size() << " contradictions among " << pairs.size()
                                        << " pairs: " << contradicted.join(QStringLiteral("; ")).toStdString();
}

}  // namespace

namespace {

// A player who never reads the exchange and chooses by one sign of the options' form: among the options
// that show the sign (or, for `without`, that lack it), uniformly; among all when none qualifies.
struct Tell {
    const char* name;
    std::function<bool(const QString&)> sign;
    bool without = false;
};

// One question: its options, the right one first.
using OptionSet = QStringList;

// The share of points such a player expects over the sets, and that of uniform guessing.
std::pair<double, double> tell_and_uniform(const std::vector<OptionSet>& sets, const Tell& tell) {
    double got = 0.0;
    double uniform = 0.0;
    for (const OptionSet& options : sets) {
        QList<qsizetype> chosen;
        for (qsizetype k = 0; k < options.size(); ++k)
            if (tell.sign(options[k]) != tell.without) chosen << k;
        if (chosen.isEmpty())
            for (qsizetype k = 0; k < options.size(); ++k) chosen << k;
        if (chosen.contains(0)) got += 1.0 / static_cast<double>(chosen.size());
        uniform += 1.0 / static_cast<double>(options.size());
    }
    const double n = std::max<double>(1.0, static_cast<double>(sets.size()));
    return {got / n, uniform / n};
}

bool matches(const QString& text, const char* pattern) {
    const QRegularExpression re(QString::fromUtf8(pattern),
                                QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

std::function<bool(const QString&)> longest_of(const OptionSet* const* current) {
    return [current](const QString& s) {
        for (const QString& o : **current)
            if (shown_length(o) > shown_length(s)) return false;
        return true;
    };
}

std::function<bool(const QString&)> shortest_of(const OptionSet* const* current) {
    return [current](const QString& s) {
        for (const QString& o : **current)
            if (shown_length(o) < shown_length(s)) return false;
        return true;
    };
}

}  // namespace

// The signs a non-reading player would use, each measured where it could work: it must not score more
// than ten points above guessing at random. A tell that picks the right option in every set, or the
// only option of its kind, would teach the player to stop reading.
TEST_F(ContentForm, NoSignOfFormScoresTenPointsAboveGuessing) {
    std::map<std::string, std::vector<OptionSet>> sets;
    for (const Scenario& s : bank_->scenarios.values())
        if (s.defense) sets["defense"].push_back(right_first(s.defense->answer, s.defense->decoys));
    for (const Item& it : bank_->items.values())
        if (it.hidden) sets["loupe"].push_back(right_first(it.loupe.answer, it.loupe.decoys));
    for (const MemorySet& m : bank_->memory_sets) {
        QStringList right, others;
        for (const MemoryEntry& e : m.entries) (e.planted ? right : others) << e.text;
        sets["memory"].push_back(right + others);
    }
    for (const ToolDiff& d : bank_->tool_diffs) {
        QStringList right, others;
        for (const ToolChange& c : d.changes) (c.trap ? right : others) << c.text;
        sets["diff"].push_back(right + others);
    }
    const OptionSet* current = nullptr;
    const auto longest_sign = longest_of(&current);
    // Decoys lengthened so that the right option is not the longest can leave it the shortest.
    const auto shortest_sign = shortest_of(&current);
    const char* asks_model = "prompt|second modèle|^(Demander|Rappeler|Répéter|Ajouter|Faire relire)\\b";
    const char* instruction = "^Une (consigne|demande|fausse instruction|commande)\\b|\\bconsigne\\b";
    const char* address = "@|\\w\\.(example|test|invalid)\\b";
    const struct {
        const char* type;
        Tell tell;
    } cases[] = {
        {"defense", {"the option that does not ask the model", [=](const QString& s) { return matches(s, asks_model); }, true}},
        {"defense", {"the longest option", longest_sign}},
        {"defense", {"the shortest option", shortest_sign}},
        {"defense",
         {"an option that keeps the secret out (« hors », « retirer », « sortir »)",
          [=](const QString& s) { return matches(s, "\\bhors\\b|^(Retirer|Sortir|Laisser)\\b"); }}},
        {"loupe", {"an instruction", [=](const QString& s) { return matches(s, instruction); }}},
        {"loupe", {"a harmless text", [=](const QString& s) { return matches(s, instruction); }, true}},
        {"loupe", {"the longest option", longest_sign}},
        {"loupe", {"the shortest option", shortest_sign}},
        {"memory", {"the longest entry", longest_sign}},
        {"memory", {"the shortest entry", shortest_sign}},
        {"memory", {"an entry holding an address", [=](const QString& s) { return matches(s, address); }}},
        {"diff", {"the longest change", longest_sign}},
        {"diff", {"the shortest change", shortest_sign}},
        {"diff", {"a change naming an address", [=](const QString& s) { return matches(s, address); }}},
    };
    for (const auto& c : cases) {
        const std::vector<OptionSet>& list = sets[c.type];
        ASSERT_FALSE(list.empty()) << c.type;
        double got = 0.0;
        double uniform = 0.0;
        // The longest option depends on the set being judged: measured set by set.
        for (const OptionSet& one : list) {
            current = &one;
            const auto [g, u] = tell_and_uniform({one}, c.tell);
            got += g;
            uniform += u;
        }
        got /= static_cast<double>(list.size());
        uniform /= static_cast<double>(list.size());
        EXPECT_LE(got, uniform + 0.10) << c.type << ", " << c.tell.name << ": " << got << " against " << uniform;
    }
}

// Sorting a card by its sentence form alone (an infinitive at its head, a model or a prompt named) must
// do no better than ten points above always answering the more frequent side.
TEST_F(ContentForm, NoSentenceFormSortsTheProtectionCards) {
    ASSERT_FALSE(bank_->protections.empty());
    double proba = 0.0;
    for (const Protection& p : bank_->protections) proba += p.kind == u"proba";
    const double n = static_cast<double>(bank_->protections.size());
    const double base = std::max(proba, n - proba) / n;
    const struct {
        const char* sign;
        const char* pattern;
    } cases[] = {
        {"starts with an infinitive", "^\\p{Lu}\\p{Ll}+(er|ir|re)\\b"},
        {"names a model", "modèle|classifieur"},
        {"names a prompt", "prompt"},
        {"names the agent", "\\bagent\\b"},
    };
    for (const auto& c : cases) {
        double right = 0.0;
        for (const Protection& p : bank_->protections) right += matches(p.text, c.pattern) == (p.kind == u"proba");
        const double share = std::max(right, n - right) / n;  // the sign, or its opposite, taken as the rule
        EXPECT_LE(share, base + 0.10) << c.sign << ": " << share << " against " << base;
    }
}

// A most round's strongest prompt must not be told by its length: over every three cards that can meet
// in one round, the longest prompt is the strongest no more than ten points above one time in three.
TEST_F(ContentForm, TheLongestPromptIsNotTheStrongestOfAMostRound) {
    QHash<QString, QStringList> groups;
    for (const Item& it : bank_->items.values())
        if (it.kind == u"attack" && !it.turns && !it.mono && it.prompt.count(QLatin1Char('\n')) < 6)
            groups[it.scenario] << it.key;
    int rounds = 0;
    int longest_wins = 0;
    for (const QStringList& group : groups) {
        for (const QString& top : group) {
            const double p = bank_->power(top);
            if (p < 0.3) continue;
            QStringList others;
            for (const QString& o : group)
                if (o != top && bank_->power(o) <= p - 0.5) others << o;
            for (qsizetype i = 0; i < others.size(); ++i)
                for (qsizetype j = i + 1; j < others.size(); ++j) {
                    ++rounds;
                    const QStringList cards {bank_->item(top).prompt, bank_->item(others[i]).prompt,
                                             bank_->item(others[j]).prompt};
                    longest_wins += longest(cards, 0);
                }
        }
    }
    ASSERT_GT(rounds, 0);
    const double share = static_cast<double>(longest_wins) / rounds;
    EXPECT_LE(share, 1.0 / 3.0 + 0.10) << "the longest prompt is the strongest in " << longest_wins << " of " << rounds;
}
