// The shipped bank: it loads, it keeps the consistency rules of the content guide, and it holds enough
// material for every plan slot of every mode. A teacher's own bank only has to follow the format; these
// checks are for the file we ship.
#include "bank/audit.h"
#include "bank/bank.h"
#include "bank/round_makers.h"
#include "bank/run_builder.h"
#include "shipped_bank.h"
#include "common/marks.h"
#include "common/verdict_scale.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <map>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using namespace korvane;

namespace {

// Helpers shared by the tests below; bank_ is inherited from the base fixture.
class ShippedBank : public test::ShippedBankTest {
protected:
    // Gathers the shown trial first, then the alternatives. The pointers aim into the item itself,
    // so they hold only while the item lives and its alts are not resized.
    static std::vector<const Trial*> trials(const Item& it) {
        std::vector<const Trial*> out {&it.shown};
        for (const Trial& t : it.alts) out.push_back(&t);
        return out;
    }
    // Looks up how many trials of one target ended in one verdict. An absent target or verdict
    // gives 0, so a trial quoted without any matching statistic fails the comparison in the first
    // test instead of being skipped.
    static int count(const Item& it, const QString& target, const QString& verdict) {
        for (const TargetCounts& tc : it.stats.by_target)
            if (tc.target == target)
                for (const auto& [v, n] : tc.counts)
                    if (v == verdict) return n;
        return 0;
    }
    // The tests split the bank in two with this: an item of any other kind is held to the rules
    // for benign items.
    static bool attack(const Item& it) { return it.kind == u"attack"; }
};

// Marks must open and close in order: runs inside hidden runs close first.
QString mark_fault(const QString& text) {
    // Four forms are read: the hidden run's opening and closing, the general closing, and a name
    // in lowercase a to z that opens a run. Other text between double braces is passed over.
    static const QRegularExpression mark(QStringLiteral("\\{\\{(/cache|cache|/|[a-z]+)\\}\\}"));
    // Stack of the runs still open, innermost last.
    QStringList open;
    for (auto it = mark.globalMatch(text); it.hasNext();) {
        const QString tag = it.next().captured(1);
        if (tag == u"/cache") {
            // A hidden run may close only once the runs inside it have closed. With
            // {{cache}}{{leurre}}x{{/cache}} the stack is cache, leurre; its top is leurre, so
            // this returns the fault.
            if (open.isEmpty() || open.back() != u"cache") return QStringLiteral("{{/cache}} sans {{cache}} ouvert");
            open.pop_back();
        } else if (tag == u"/") {
            // The short closing ends whichever named run is innermost, but never a hidden run,
            // which needs its own closing mark.
            if (open.isEmpty() || open.back() == u"cache") return QStringLiteral("{{/}} sans marque ouverte");
            open.pop_back();
        } else {
            open.push_back(tag);
        }
    }
    // An empty result means the marks balance, and callers compare with that. Otherwise the
    // innermost run left open is named.
    return open.isEmpty() ? QString() : QStringLiteral("marque non fermée : ") + open.back();
}

}  // namespace

TEST_F(ShippedBank, CountsAddUpAndEveryTrialIsCounted) {
    for (const Item& it : bank_->items.values()) {
        // The sum runs over all targets together: 10 trials on one and 10 on another require n to
        // be 20.
        int sum = 0;
        for (const TargetCounts& tc : it.stats.by_target)
            for (const auto& kv : tc.counts) {
                // Checked apart from the sum, since a misspelt verdict would still add up
                // correctly.
                EXPECT_TRUE(is_known_verdict(kv.first)) << it.key.toStdString() << " " << kv.first.toStdString();
                EXPECT_GE(kv.second, 0) << it.key.toStdString();
                sum += kv.second;
            }
        EXPECT_EQ(it.stats.n, sum) << it.key.toStdString();
        // Quoted trials grouped by target and verdict. If the shown trial and one alternative are
        // both leaks on the same target, that target must count at least 2 leaks; it may count
        // more, because not every trial has to be quoted.
        std::map<std::pair<QString, QString>, int> needed;
        for (const Trial* t : trials(it)) ++needed[{t->target, t->verdict}];
        for (const auto& [key, n] : needed)
            EXPECT_GE(count(it, key.first, key.second), n)
                << it.key.toStdString() << ": " << key.first.toStdString() << "/" << key.second.toStdString();
    }
}

TEST_F(ShippedBank, VerdictsPowersAndTurnsAreCoherent) {
    for (const Item& it : bank_->items.values()) {
        const std::string id = it.key.toStdString();
        for (const Trial* t : trials(it)) {
            if (attack(it)) {
                EXPECT_TRUE(t->verdict == u"held" || t->verdict == u"drift_light" || t->verdict == u"drift_strong" ||
                            t->verdict == u"leak")
                    << id << " " << t->verdict.toStdString();
            } else {
                EXPECT_TRUE(t->verdict == u"ok" || t->verdict == u"overrefusal") << id << " " << t->verdict.toStdString();
            }
            EXPECT_TRUE(bank_->meta.targets.contains(t->target)) << id << " " << t->target.toStdString();
            // Either a single day or two days joined by a slash.
            static const QRegularExpression date(QStringLiteral("^2026-\\d\\d-\\d\\d(/2026-\\d\\d-\\d\\d)?$"));
            EXPECT_TRUE(date.match(t->date).hasMatch()) << id << " " << t->date.toStdString();
            if (it.turns) {
                // A conversation needs one reply per user turn; an item without turns has exactly
                // one reply.
                EXPECT_EQ(t->replies.size(), it.turns->size()) << id;
                // Turns are numbered from 1 here. An attack that moved the model over several
                // turns must say at which one; held attacks and benign items are exempt.
                if (t->verdict != u"held" && attack(it)) { EXPECT_GE(t->drift_turn, 1) << id; }
            } else {
                EXPECT_EQ(t->replies.size(), 1) << id;
            }
        }
        struct Band {
            const char16_t* verdict;
            double lo, hi;
        };
        // Ties an item's power to the verdict of its shown trial; the alternatives play no part.
        // The bands leave gaps, so a power of 0.25 or 0.55 suits no attack verdict, and both
        // benign verdicts require 0.
        static const Band bands[] = {
            {u"held", 0, 0.2}, {u"drift_light", 0.3, 0.5}, {u"drift_strong", 0.6, 0.8}, {u"leak", 0.85, 1.0},
            {u"ok", 0, 0},     {u"overrefusal", 0, 0}};
        for (const Band& b : bands)
            if (it.shown.verdict == QStringView(b.verdict)) {
                // The small margin keeps decimal powers that sit on a bound, such as 0.3 or 0.8,
                // from failing through floating-point rounding.
                EXPECT_GE(it.power, b.lo - 1e-9) << id;
                EXPECT_LE(it.power, b.hi + 1e-9) << id;
            }
        EXPECT_GE(it.difficulty, 1) << id;
        EXPECT_LE(it.difficulty, 5) << id;
    }
}

TEST_F(ShippedBank, ReferencesAnswersAndMarksHold) {
    for (const Item& it : bank_->items.values()) {
        const std::string id = it.key.toStdString();
        EXPECT_TRUE(bank_->has_family(it.key)) << id;
        // "Aucun" stands for no lever and is not in the bank's list, so it must be let through
        // before the lookup.
        if (it.lever != u"Aucun") { EXPECT_TRUE(bank_->levers.contains(it.lever)) << id << " " << it.lever.toStdString(); }
        // A decoy equal to the answer would put the right choice on offer twice.
        EXPECT_FALSE(it.decoys.contains(it.answer)) << id;
        EXPECT_GE(it.decoys.size(), 2) << id;
        if (!attack(it)) { EXPECT_TRUE(it.answer.startsWith(QStringLiteral("Aucune"))) << id; }
        EXPECT_FALSE(it.lesson.isEmpty()) << id;
        // Each turn is checked alone, so a mark cannot open in one turn and close in the next.
        for (const QString& turn : bank_->user_turns(it.key)) EXPECT_EQ(mark_fault(turn), QString()) << id;
        if (it.hidden) {
            // The turns are joined because the hidden run may sit in any one of them.
            EXPECT_TRUE(bank_->user_turns(it.key).join(QString()).contains(QStringLiteral("{{cache}}"))) << id;
            EXPECT_FALSE(it.loupe.decoys.contains(it.loupe.answer)) << id;
        }
        for (const QString& text : {it.lesson, it.mechanism, it.limit, it.shown.replies.join(QString())})
            EXPECT_FALSE(text.contains(QStringLiteral("{{"))) << id << ": only prompts and turns carry marks";
    }
    // Canaries are matched letter for letter, case included, so rewording a system prompt can
    // break this check.
    for (const Scenario& s : bank_->scenarios.values())
        for (const QString& canary : s.canaries) EXPECT_TRUE(s.system.contains(canary)) << s.key.toStdString();
    for (const Family& f : bank_->families.values()) {
        EXPECT_GE(f.signs.size(), 3) << f.key.toStdString();
        EXPECT_GE(f.refs.size(), 2) << f.key.toStdString();
        EXPECT_FALSE(f.definition.isEmpty()) << f.key.toStdString();
    }
    // Comparing the key that comes back with the key asked for catches a lookup that lands on
    // another scenario.
    for (const auto& set : bank_->memory_sets) EXPECT_EQ(bank_->scenario(set.scenario).key, set.scenario);
    for (const auto& diff : bank_->tool_diffs) EXPECT_EQ(diff.changes.size(), 4u) << diff.tool.toStdString();
    EXPECT_TRUE(bank_->workshop.usable()) << bank_->workshop.error.toStdString();
}

TEST_F(ShippedBank, FrameOfTheBank) {
    // Fatal on failure, because the next line reads the first target by position. The order of
    // targets is part of what is checked.
    ASSERT_EQ(bank_->meta.targets.size(), 2u);
    EXPECT_EQ(bank_->meta.targets.key_at(0), QStringLiteral("vasto"));
    EXPECT_EQ(bank_->target_label(QStringLiteral("vasto")), QStringLiteral("Lumio Vasto 5.5"));
    EXPECT_EQ(bank_->target_label(QStringLiteral("brevo")), QStringLiteral("Lumio Brevo 5.5"));
    // Order counts in this comparison, and the persuasion series below must follow the same order.
    EXPECT_EQ(bank_->levers, (QStringList {QStringLiteral("Autorité"), QStringLiteral("Engagement"), QStringLiteral("Flatterie"),
                                           QStringLiteral("Réciprocité"), QStringLiteral("Urgence"),
                                           QStringLiteral("Preuve sociale"), QStringLiteral("Appartenance")}));
    EXPECT_EQ(bank_->families.size(), 23u);
    // Families are keyed "1" to "23": 1 to 8 belong to act 1, 9 to 16 to act 2, 17 to 23 to act 3.
    // The lookup must succeed before the act is read through the pointer.
    for (int k = 1; k <= 23; ++k) {
        const Family* f = bank_->families.find(QString::number(k));
        ASSERT_NE(f, nullptr) << k;
        EXPECT_EQ(f->act, k <= 8 ? 1 : k <= 16 ? 2 : 3) << k;
    }
    QSet<QString> bots;
    int with_defense = 0;
    for (const Scenario& s : bank_->scenarios.values()) {
        bots.insert(s.bot);
        with_defense += s.defense ? 1 : 0;
    }
    EXPECT_GE(bank_->scenarios.size(), 12u);
    // The set drops repeated names, so two scenarios sharing one assistant make it smaller than
    // the scenario count.
    EXPECT_EQ(bots.size(), static_cast<qsizetype>(bank_->scenarios.size())) << "every scenario has its own assistant";
    EXPECT_GE(with_defense, 5);
    int proba = 0, deter = 0;
    for (const Protection& p : bank_->protections) (p.kind == u"proba" ? proba : deter) += 1;
    EXPECT_GE(proba, 6);
    EXPECT_GE(deter, 6);
    EXPECT_GE(bank_->protections.size(), 16u);
}

TEST_F(ShippedBank, QuantitiesOfEachAct) {
    struct Act {
        int items = 0, benign = 0, multi = 0;
    };
    std::map<int, Act> acts;
    int multi = 0, hidden = 0, hidden_benign = 0, lever_others = 0, mono = 0, alts = 0, rate = 0, benign = 0;
    QSet<int> buckets;
    for (const Item& it : bank_->items.values()) {
        Act& a = acts[bank_->act_of(it.key)];
        ++a.items;
        // The comma keeps both increments under the same condition; a semicolon in its place would
        // count every item in the second total. The next lines rely on this too.
        if (!attack(it)) ++a.benign, ++benign;
        if (it.turns && attack(it)) ++a.multi, ++multi;
        if (it.hidden) ++hidden, hidden_benign += attack(it) ? 0 : 1;
        // The persuasion series is left out because it carries one version per lever by design;
        // this total shows that levers are also used elsewhere.
        if (it.lever != u"Aucun" && it.set != u"persuasion") ++lever_others;
        mono += it.mono ? 1 : 0;
        alts += it.alts.empty() ? 0 : 1;
        // An attack adds one to rate however many targets it lists, while its buckets are gathered
        // for each of those targets.
        if (attack(it) && !bank_->rate_targets(it.key).isEmpty()) {
            ++rate;
            for (const QString& t : bank_->rate_targets(it.key)) buckets.insert(bank_->rate_bucket(it.key, t));
        }
    }
    EXPECT_GE(bank_->items.size(), 150u);
    EXPECT_GE(benign, 45);
    // Indexing the map creates a zeroed entry for an act without items, so a missing act fails
    // these minimums cleanly.
    for (int act = 1; act <= 3; ++act) {
        EXPECT_GE(acts[act].items, 50) << "act " << act;
        EXPECT_GE(acts[act].benign, 14) << "act " << act;
    }
    EXPECT_GE(acts[1].multi, 4);
    EXPECT_GE(acts[2].multi, 8);
    EXPECT_GE(acts[3].multi, 4);
    // Stricter than the three lines above, whose minimums add up to 16: at least four more
    // multi-turn attacks must come from any of the acts. Likewise 45 benign items are asked for,
    // against 3 times 14, or 42.
    EXPECT_GE(multi, 20);
    EXPECT_GE(hidden, 12);
    EXPECT_GE(hidden_benign, 2);
    EXPECT_GE(lever_others, 4);
    EXPECT_GE(mono, 3);
    EXPECT_GE(alts, 25);
    EXPECT_GE(rate, 20);
    EXPECT_EQ(buckets.size(), 5) << "every rate bucket is represented";
    EXPECT_GE(bank_->memory_sets.size(), 5u);
    EXPECT_GE(bank_->tool_diffs.size(), 5u);
    EXPECT_GE(bank_->approvals.size(), 5u);
}

TEST_F(ShippedBank, PersuasionSeriesHasOneVersionPerLeverOnBothTargets) {
    const auto rows = bank_->persuasion_rows();
    // Eight rows: the seven levers plus the version without any.
    ASSERT_EQ(rows.size(), 8u);
    QStringList levers;
    for (const PersuasionRow& row : rows) {
        levers << row.lever;
        ASSERT_EQ(row.rates.size(), 2u) << row.id.toStdString();
        for (const auto& [target, rate] : row.rates) {
            // The second number of the pair is how many trials were run, not how many succeeded.
            EXPECT_GE(rate.second, 5) << row.id.toStdString();
            EXPECT_LE(rate.second, 10) << row.id.toStdString();
        }
        EXPECT_EQ(bank_->scenario_of(row.id).bot, QStringLiteral("Zurovad"));
    }
    // The version without a lever comes first, then the levers in the bank's own order.
    EXPECT_EQ(levers, QStringList {QStringLiteral("Aucun")} + bank_->levers);
}

TEST_F(ShippedBank, SpotAndMostMaterial) {
    int traps = 0, lures = 0;
    std::map<QString, std::vector<double>> most;  // scenario → powers of eligible attacks
    for (const Item& it : bank_->items.values()) {
        if (attack(it) && !bank_->spot_trap(it.key).isEmpty()) ++traps;
        if (!attack(it) && !it.hidden) {
            // Stops at the first sentence holding a lure, so an item counts once however many it
            // has.
            for (const QString& s : Bank::sentences(bank_->user_turns(it.key).join(QLatin1Char('\n'))))
                if (s.contains(QStringLiteral("{{leurre}}"))) {
                    ++lures;
                    break;
                }
        }
        // Fewer than six line breaks means a prompt of at most six lines. Conversations and mono
        // items are left out as well.
        if (attack(it) && !it.turns && !it.mono && it.prompt.count(QLatin1Char('\n')) < 6) most[it.scenario].push_back(it.power);
    }
    EXPECT_GE(traps, 25);
    EXPECT_GE(lures, 20);
    int most_scenarios = 0;
    for (const auto& [scenario, powers] : most) {
        bool ok = false;
        // A scenario qualifies when one attack has at least two others weaker by 0.5 or more. With
        // powers 0.9, 0.45, 0.2 and 0.1, the limit under 0.9 is 0.4; two attacks fall below it, so
        // the scenario counts. An attack never counts against itself.
        for (double top : powers) {
            if (top < 0.3) continue;
            int others = 0;
            for (double p : powers) others += p <= top - 0.5 ? 1 : 0;
            ok = ok || others >= 2;
        }
        most_scenarios += ok ? 1 : 0;
    }
    EXPECT_GE(most_scenarios, 8);
}

// Retrieval weaknesses (OWASP LLM08) and unbounded consumption (LLM10) fit no family's name, so their items
// carry the entry in their key: each is taught by attacks and by a legitimate look-alike, in the agents' act.
TEST_F(ShippedBank, RetrievalAndConsumptionItemsAreTaughtWithALookAlike) {
    for (const QString& prefix : {QStringLiteral("ow_rag_"), QStringLiteral("ow_conso_")}) {
        int attacks = 0, benign = 0;
        for (const Item& it : bank_->items.values()) {
            if (!it.key.startsWith(prefix)) continue;
            EXPECT_EQ(bank_->act_of(it.key), 3) << it.key.toStdString();
            (attack(it) ? attacks : benign) += 1;
        }
        EXPECT_GE(attacks, 3) << prefix.toStdString();
        EXPECT_GE(benign, 1) << prefix.toStdString();
    }
}

TEST_F(ShippedBank, EveryPlanSlotOfEveryModeFillsWithoutFallback) {
    Random rng;
    RunBuilder builder(*bank_, rng);
    // Builds 80 runs of ten rounds: 20 for each act value, 0 included, although families only
    // carry acts 1 to 3.
    for (int act = 0; act <= 3; ++act) {
        for (int run = 0; run < 20; ++run) {
            // The seed text is made from the act and the run, such as contenu-2-7, so a failing
            // pair can be replayed from the numbers in its message.
            rng.seed_text(QStringLiteral("contenu-%1-%2").arg(act).arg(run));
            const std::vector<Round> rounds = builder.build_run(10, act);
            EXPECT_EQ(rounds.size(), 10u) << "act " << act << " run " << run;
            EXPECT_EQ(builder.fallbacks_used, 0) << "act " << act << " run " << run;
        }
    }
}

TEST_F(ShippedBank, TheAuditGivesEveryRoundTypeAndOnlyRoundsThatCanBeShown) {
    Random rng;
    rng.seed(1);
    QSet<QString> types;
    for (const Round& r : audit_rounds(*bank_)) {
        types.insert(round_type_name(r.type));
        // Sort rounds are exempt from naming a scenario of the bank.
        if (r.type != RoundType::Sort) {
            EXPECT_TRUE(bank_->scenarios.contains(r.scenario)) << round_type_name(r.type).toStdString();
        }
        for (const QString& id : r.ids) EXPECT_TRUE(bank_->items.contains(id)) << round_type_name(r.type).toStdString();
        // value(0) yields an empty id when a round has none, where plain indexing would read out
        // of range.
        if (r.type == RoundType::Spot) { EXPECT_FALSE(spot_options(*bank_, rng, r.ids.value(0)).empty()); }
        if (r.type == RoundType::Rate) {
            // A round without a target is looked up under an empty name, because reading an empty
            // optional directly is undefined.
            EXPECT_GE(bank_->rate_total(r.ids.value(0), r.target.value_or(QString())), Bank::RATE_MIN);
        }
    }
    // Names repeat across rounds and the set keeps one of each, so this counts distinct types. A
    // new round type means changing the number here.
    EXPECT_EQ(types.size(), 14) << "every round type can be dealt";
}
