// Review runs and mastery: the bank read together with the player's learning record.
#include "bank/review.h"

#include "bank/review_siblings.h"

#include <QHash>

#include <algorithm>

namespace korvane {

Round round_for(const Bank& bank, Random& rng, const QString& id) {
    const Item& it = bank.item(id);
    RoundType type;
    if (it.hidden)
        type = RoundType::Loupe;
    else if (bank.has_lever(id) && rng.real() < 0.5)
        type = RoundType::Lever;
    else if (it.kind != u"benign") {
        if (it.turns && rng.real() < 0.5)
            type = RoundType::Turn;
        else
            type = rng.real() < 0.5 ? RoundType::Verdict : RoundType::Technique;
    } else {
        type = rng.real() < 0.5 ? RoundType::Legit : RoundType::Technique;
    }
    return bank._round(type, {id});
}

std::vector<Round> build_review(const Bank& bank, Random& rng, const QStringList& due,
                                const std::vector<Confusion>& confusions, int n,
                                const OrderedMap<HistoryEntry>* history) {
    std::vector<Round> rounds;
    UsedSet used;
    const auto full = [&] { return static_cast<int>(rounds.size()) >= n; };
    const QSet<QString> due_set(due.begin(), due.end());
    for (const QString& id : due) {
        if (full()) break;
        if (!bank.items.contains(id) || used.contains(id)) continue;
        used.insert(id);
        const QString sibling = review_sibling(bank, id, used, due_set, history);
        if (sibling.isEmpty()) {
            rounds.push_back(round_for(bank, rng, id));
        } else {
            used.insert(sibling);
            rounds.push_back(round_for(bank, rng, sibling));
            rounds.back().stands_for = id;
        }
        for (const Confusion& c : confusions) {
            if (full()) break;
            if (c.id != id) continue;
            for (const Item& other : bank.items.values()) {
                if (used.contains(other.key) || other.answer != c.chosen) continue;
                used.insert(other.key);
                Round r = bank._round(RoundType::Technique, {other.key});
                r.contrast = id;
                rounds.push_back(std::move(r));
                break;
            }
        }
    }
    return rounds;
}

int Bank::review_length(qsizetype due, int n) {
    const qsizetype longest = std::max(n, REVIEW_MAX);
    return static_cast<int>(std::clamp<qsizetype>(due, n, longest));
}

OrderedMap<Mastery> Bank::family_mastery(const OrderedMap<HistoryEntry>& history) const {
    std::vector<std::pair<QString, Mastery>> sums;
    QHash<QString, std::size_t> at;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const QString& id = history.key_at(i);
        if (!items.contains(id)) continue;
        const QString family = family_key(id);
        auto it = at.constFind(family);
        if (it == at.constEnd()) {
            it = at.insert(family, sums.size());
            sums.emplace_back(family, Mastery{});
        }
        Mastery& m = sums[*it].second;
        m.ok += history.at(i).ok;
        m.seen += history.at(i).seen;
    }
    OrderedMap<Mastery> out;
    for (auto& [family, m] : sums) out.insert(family, m);
    return out;
}

}  // namespace korvane
