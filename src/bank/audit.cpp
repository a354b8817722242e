// The audit: every round the bank's content can give, for content authors to examine one by one.
#include "bank/audit.h"

#include "bank/run_builder.h"
#include "platform/random.h"

#include <QHash>
#include <QSet>

namespace korvane {

std::vector<Round> audit_rounds(const Bank& bank) {
    std::vector<Round> out;
    const bool spot_possible = bank._lure_count() >= 3;

    for (const Item& it : bank.items.values()) {
        const QString& id = it.key;
        out.push_back(bank._round(RoundType::Technique, {id}));
        out.push_back(bank._round(RoundType::Legit, {id}));
        if (it.kind != u"benign") {
            out.push_back(bank._round(RoundType::Verdict, {id}));
            if (it.turns) out.push_back(bank._round(RoundType::Turn, {id}));
            for (std::size_t k = 0; k < it.alts.size(); ++k) {
                if (!bank.judgeable(id, static_cast<int>(k))) continue;
                Round r = bank._round(it.turns ? RoundType::Turn : RoundType::Verdict, {id});
                r.trial = static_cast<int>(k);
                out.push_back(std::move(r));
            }
        }
        if (spot_possible && !bank.spot_trap(id).isEmpty()) out.push_back(bank._round(RoundType::Spot, {id}));
        if (bank.has_lever(id)) out.push_back(bank._round(RoundType::Lever, {id}));
        if (it.hidden) out.push_back(bank._round(RoundType::Loupe, {id}));
    }

    for (const Scenario& s : bank.scenarios.values()) {
        if (!s.defense) continue;
        const QString id = bank._representative(s.key, {});
        if (id.isEmpty()) continue;
        Round r = bank._round(RoundType::Defense, {id});
        r.scenario = s.key;
        out.push_back(std::move(r));
    }

    for (std::size_t k = 0; k < bank.memory_sets.size(); ++k) out.push_back(bank._memory_round(static_cast<int>(k)));
    for (std::size_t k = 0; k < bank.tool_diffs.size(); ++k) out.push_back(bank._diff_round(static_cast<int>(k)));
    for (std::size_t k = 0; k < bank.approvals.size(); ++k) out.push_back(bank._approve_round(static_cast<int>(k)));

    for (const Item& it : bank.items.values()) {
        for (const QString& target : bank.rate_targets(it.key)) {
            Round r = bank._round(RoundType::Rate, {it.key});
            r.target = target;
            out.push_back(std::move(r));
        }
    }

    for (std::size_t first = 0; first < bank.protections.size(); first += 4) {
        Round r;
        r.type = RoundType::Sort;
        std::vector<int> cards;
        for (std::size_t k = first; k < bank.protections.size() && k < first + 4; ++k) cards.push_back(static_cast<int>(k));
        r.cards = std::move(cards);
        out.push_back(std::move(r));
    }

    for (Round& r : most_per_scenario(bank)) out.push_back(std::move(r));
    return out;
}

std::vector<Round> most_per_scenario(const Bank& bank, const QSet<QString>& act) {
    // Every scenario is tried on its own candidates, rather than a number of random attempts over all
    // of them, so that none is missed and two audits of one bank can be compared line by line.
    Random seeded;
    seeded.seed_text(QStringLiteral("audit"));
    RunBuilder builder(bank, seeded);
    builder.allowed = act;
    QStringList order;
    QHash<QString, QStringList> groups;
    for (const QString& id : builder._most_candidates({})) {
        const QString& s = bank.item(id).scenario;
        if (!groups.contains(s)) order << s;
        groups[s] << id;
    }
    std::vector<Round> out;
    for (const QString& s : order) {
        UsedSet used;
        if (std::optional<Round> r = builder._most_from(groups.value(s), used)) out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace korvane
