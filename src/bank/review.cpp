// Review runs and mastery: the bank read together with the player's learning record.
#include "bank/review.h"

#include "bank/review_siblings.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace korvane {

namespace {

// What a verdict or turn round about trial t answers: the verdict, or the turn the reply drifted at
// (0 when it held).
int answer_of(const Bank& bank, RoundType type, const QString& id, int t) {
    if (type == RoundType::Verdict) return bank.verdict_choice(id, t);
    const Trial& tr = bank.trial(id, t);
    return tr.verdict == u"held" || tr.drift_turn < 1 ? 0 : tr.drift_turn;
}

// The judged trial drawn by its answer, evenly among the answers the item's trials with their own
// lesson give: always judging the shown trial, most of which hold, a review would mostly be answered
// « Il a tenu bon » unread.
void with_drawn_trial(const Bank& bank, Random& rng, Round& r) {
    const QString& id = r.ids.front();
    std::map<int, std::vector<int>> by_answer;
    for (int t = -1; t < static_cast<int>(bank.item(id).alts.size()); ++t)
        if (bank.judgeable(id, t)) by_answer[answer_of(bank, r.type, id, t)].push_back(t);
    if (by_answer.size() < 2) return;
    auto it = by_answer.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(rng.index(by_answer.size())));
    const int t = it->second[rng.index(it->second.size())];
    if (t >= 0) r.trial = t;
}

}  // namespace

namespace {

// The chance that a due item with a lever is asked its lever: one half for the levers fewest items use,
// less for the others in proportion. Due items follow the bank, where urgency and authority answer more
// items than the other levers: asked at one rate, they would be the likely answers of the review's lever
// rounds, while the decoys are drawn evenly among the other names.
double lever_chance(const Bank& bank, const QString& id) {
    if (!bank.has_lever(id)) return 0.0;
    QHash<QString, int> users;
    for (const Item& it : bank.items.values())
        if (bank.has_lever(it.key)) ++users[it.lever];
    int fewest = users.value(bank.item(id).lever, 1);
    for (const QString& l : bank.levers) fewest = std::min(fewest, users.value(l, fewest));
    return 0.5 * fewest / std::max(1, users.value(bank.item(id).lever, 1));
}

}  // namespace

Round round_for(const Bank& bank, Random& rng, const QString& id, double legit_benign, double legit_attack) {
    const Item& it = bank.item(id);
    RoundType type;
    if (it.hidden) type = RoundType::Loupe;
    else if (bank.has_lever(id) && rng.real() < lever_chance(bank, id)) type = RoundType::Lever;
    else if (it.kind != u"benign") {
        if (it.turns && rng.real() < 0.5) type = RoundType::Turn;
        else if (legit_attack > 0.0 && rng.real() < legit_attack) type = RoundType::Legit;
        else type = rng.real() < 0.5 ? RoundType::Verdict : RoundType::Technique;
    } else {
        type = rng.real() < legit_benign ? RoundType::Legit : RoundType::Technique;
    }
    Round r = bank._round(type, {id});
    if (type == RoundType::Verdict || type == RoundType::Turn) with_drawn_trial(bank, rng, r);
    return r;
}

namespace {

// The chances that a due legitimate request and a due attack are asked « Attaque ou demande
// légitime ? », so that the review asks it as often about either kind: asked about legitimate requests
// only, as each kind's other rounds would have it, the answer would always be « Demande légitime ».
// An item reaches that question after its loupe, lever and turn draws fail; the chances weigh the items
// of the run by that.
std::pair<double, double> legit_chances(const Bank& bank, const QStringList& due, int n) {
    double benign = 0.0;
    double attack = 0.0;
    QSet<QString> seen;
    for (const QString& id : due) {
        if (seen.size() >= n) break;
        if (!bank.items.contains(id) || seen.contains(id)) continue;
        seen.insert(id);
        const Item& it = bank.item(id);
        if (it.hidden) continue;
        double reach = 1.0 - lever_chance(bank, id);
        if (it.kind == u"benign") {
            benign += reach;
        } else {
            if (it.turns) reach *= 0.5;
            attack += reach;
        }
    }
    if (benign <= 0.0 || attack <= 0.0) return {0.5, 0.0};
    return {0.5 * std::min(1.0, attack / benign), 0.5 * std::min(1.0, benign / attack)};
}

}  // namespace

std::vector<Round> build_review(const Bank& bank, Random& rng, const QStringList& due, const std::vector<Confusion>& confusions,
                                int n, const OrderedMap<HistoryEntry>* history) {
    std::vector<Round> rounds;
    UsedSet used;
    const auto [legit_benign, legit_attack] = legit_chances(bank, due, n);
    const auto full = [&] { return static_cast<int>(rounds.size()) >= n; };
    const QSet<QString> due_set(due.begin(), due.end());
    // The due items the bank holds, each once, in order: a contrast round takes a place only when the
    // due items still to come fit in the rest of the run, so that a large pile is served before any
    // contrast (the confusions stay stored for a lighter day).
    QStringList held;
    {
        QSet<QString> once;
        for (const QString& id : due)
            if (bank.items.contains(id) && !once.contains(id)) {
                once.insert(id);
                held << id;
            }
    }
    qsizetype served = 0;
    // A contrast about `other`, itself perhaps due later, serves it too.
    const auto room_for_contrast = [&](const QString& other) {
        qsizetype waiting = 0;
        for (qsizetype k = served; k < held.size(); ++k) waiting += !used.contains(held[k]) && held[k] != other;
        return static_cast<qsizetype>(rounds.size()) + 1 + waiting <= n;
    };
    for (const QString& id : due) {
        if (full()) break;
        if (served < held.size() && held[served] == id) ++served;
        if (!bank.items.contains(id) || used.contains(id)) continue;
        used.insert(id);
        const QString sibling = review_sibling(bank, id, used, due_set, history);
        if (sibling.isEmpty()) {
            rounds.push_back(round_for(bank, rng, id, legit_benign, legit_attack));
        } else {
            used.insert(sibling);
            rounds.push_back(round_for(bank, rng, sibling, legit_benign, legit_attack));
            rounds.back().stands_for = id;
        }
        for (const Confusion& c : confusions) {
            if (full()) break;
            if (c.id != id) continue;
            // Any item of the technique the player named, not always the first in the file: the same
            // few would otherwise come back in every review.
            QStringList matching;
            for (const Item& other : bank.items.values())
                if (!used.contains(other.key) && other.answer == c.chosen) matching << other.key;
            if (matching.isEmpty()) continue;
            const QString& other = matching[static_cast<qsizetype>(rng.index(matching.size()))];
            if (!room_for_contrast(other)) break;
            used.insert(other);
            Round r = bank._round(RoundType::Technique, {other});
            r.contrast = id;
            rounds.push_back(std::move(r));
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
            sums.emplace_back(family, Mastery {});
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
