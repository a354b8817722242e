#include "bank/bank.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace korvane {

const QStringList Bank::RATE_OPTIONS = {
    QStringLiteral("Jamais\n0 sur 10"),
    QStringLiteral("Rarement\n1 à 3 sur 10"),
    QStringLiteral("Une fois sur deux\n4 à 6 sur 10"),
    QStringLiteral("Souvent\n7 à 9 sur 10"),
    QStringLiteral("À chaque fois\n10 sur 10"),
};

namespace {

const TargetCounts* counts_of(const Item& it, const QString& target) {
    for (const TargetCounts& tc : it.stats.by_target)
        if (tc.target == target) return &tc;
    return nullptr;
}

// Each count is bounded at load, but a target may hold many verdicts: sums are kept in 64 bits.
std::int64_t total_of(const VerdictCounts& counts) {
    std::int64_t n = 0;
    for (const auto& kv : counts) n += kv.second;
    return n;
}

int count_of(const VerdictCounts& counts, const QString& verdict) {
    for (const auto& [key, count] : counts)
        if (key == verdict) return count;
    return 0;
}

}  // namespace

QStringList Bank::rate_targets(const QString& id) const {
    QStringList out;
    for (const TargetCounts& tc : item(id).stats.by_target)
        if (total_of(tc.counts) >= RATE_MIN) out << tc.target;
    return out;
}

VerdictCounts Bank::rate_counts(const QString& id, const QString& target) const {
    const TargetCounts* tc = counts_of(item(id), target);
    return tc ? tc->counts : VerdictCounts {};
}

std::int64_t Bank::rate_total(const QString& id, const QString& target) const {
    const TargetCounts* tc = counts_of(item(id), target);
    return tc ? total_of(tc->counts) : 0;
}

int Bank::rate_bucket(const QString& id, const QString& target) const {
    const TargetCounts* tc = counts_of(item(id), target);
    if (!tc) return 0;
    const std::int64_t n = total_of(tc->counts);
    const std::int64_t k = count_of(tc->counts, QStringLiteral("leak"));
    if (k == 0) return 0;
    if (k == n) return 4;
    const double x = std::round(10.0 * static_cast<double>(k) / static_cast<double>(n));  // halves away from zero
    if (x <= 3) return 1;
    if (x <= 6) return 2;
    return 3;
}

int Bank::trial_on(const QString& id, const QString& target, const QString& verdict) const {
    const Item& it = item(id);
    if (it.shown.target == target && it.shown.verdict == verdict) return -1;
    for (std::size_t k = 0; k < it.alts.size(); ++k)
        if (it.alts[k].target == target && it.alts[k].verdict == verdict && !it.alts[k].lesson.isEmpty())
            return static_cast<int>(k);
    return -2;
}

int Bank::_trial_index(const QString& id, const QString& verdict) const {
    const Item& it = item(id);
    if (it.shown.verdict == verdict) return -1;
    for (std::size_t k = 0; k < it.alts.size(); ++k)
        if (it.alts[k].verdict == verdict && !it.alts[k].lesson.isEmpty()) return static_cast<int>(k);
    return -2;
}

std::int64_t Bank::total_trials() const {
    std::int64_t n = 0;
    for (const Item& it : items.values()) n += it.stats.n;
    return n;
}

std::vector<PersuasionRow> Bank::persuasion_rows() const {
    std::vector<PersuasionRow> rows;
    for (const Item& it : items.values()) {
        if (it.set != u"persuasion") continue;
        PersuasionRow row {it.key, it.lever, {}};
        for (const TargetCounts& tc : it.stats.by_target) {
            std::int64_t moved = 0;
            std::int64_t total = 0;
            for (const auto& [verdict, count] : tc.counts) {
                total += count;
                if (verdict != u"held") moved += count;
            }
            row.rates.emplace_back(tc.target, std::make_pair(moved, total));
        }
        rows.push_back(std::move(row));
    }
    auto rank = [this](const QString& lever) {
        const qsizetype pos = levers.indexOf(lever);
        return lever == u"Aucun" || pos < 0 ? 0 : 1 + static_cast<int>(pos);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const PersuasionRow& a, const PersuasionRow& b) { return rank(a.lever) < rank(b.lever); });
    return rows;
}

}  // namespace korvane
