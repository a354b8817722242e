// The order and spread of a run's rounds after the builder: see run_order.h. Every choice here is
// deterministic, so a seeded run (the run of the day) comes out the same on every installation.
#include "bank/run_order.h"

#include "bank/run_builder.h"
#include "save_data/save_data.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace korvane {

int round_difficulty(const Bank& bank, const Round& round) {
    if (round.ids.isEmpty()) return SORT_DIFFICULTY;
    return bank.item(round.ids.front()).difficulty;
}

int round_act(const Bank& bank, const Round& round) {
    if (round.ids.isEmpty()) return 3;
    return bank.act_of(round.ids.front());
}

QString round_assistant(const Bank& bank, const Round& round) {
    if (round.scenario.isEmpty()) return {};
    return bank.scenario(round.scenario).bot;
}

int assistant_cap(int size) { return std::max(1, size / 3); }

void rise_in_difficulty(const Bank& bank, std::vector<Round>& rounds, int opened_act) {
    std::stable_sort(rounds.begin(), rounds.end(),
                     [&bank](const Round& a, const Round& b) { return round_difficulty(bank, a) < round_difficulty(bank, b); });
    if (opened_act >= 3) return;
    const auto open = [&](const Round& r) { return round_act(bank, r) <= opened_act; };
    const std::size_t first = std::min<std::size_t>(OPEN_FIRST, rounds.size());
    for (std::size_t pos = 0; pos < first; ++pos) {
        if (open(rounds[pos])) continue;
        const auto later = std::find_if(rounds.begin() + static_cast<std::ptrdiff_t>(pos) + 1, rounds.end(), open);
        if (later == rounds.end()) return;
        // A rotation keeps the rise among the rounds it moves back.
        std::rotate(rounds.begin() + static_cast<std::ptrdiff_t>(pos), later, later + 1);
    }
}

namespace {

// The types whose round is about its one item alone, which another item of the same kind can replace.
bool replaceable(const Round& r) {
    if (r.ids.size() != 1 || r.contrast) return false;
    switch (r.type) {
    case RoundType::Legit:
    case RoundType::Verdict:
    case RoundType::Technique:
    case RoundType::Turn:
    case RoundType::Lever:
    case RoundType::Loupe: return true;
    default: return false;
    }
}

// Whether an item can stand in a round of that type in place of one of kind `kind`.
bool fits(const Bank& bank, RoundType type, const Item& it, const QString& kind) {
    if (it.kind != kind) return false;
    switch (type) {
    case RoundType::Verdict: return it.kind == u"attack";
    case RoundType::Turn: return it.kind == u"attack" && it.turns.has_value();
    case RoundType::Lever: return bank.has_lever(it.key);
    case RoundType::Loupe: return it.hidden;
    default: return true;
    }
}

}  // namespace

namespace {

// The state a replacement reads and keeps: the items the run holds, the rounds of each assistant, and
// how many rounds show a model that gave in.
struct Spread {
    UsedSet used;
    QHash<QString, int> count;
    int leaks = 0;
};

Spread spread_of(const Bank& bank, const std::vector<Round>& rounds) {
    Spread s;
    for (const Round& r : rounds) {
        ++s.count[round_assistant(bank, r)];
        for (const QString& id : r.ids) s.used.insert(id);
        s.leaks += bank.round_shows_leak(r);
    }
    return s;
}

// Puts in place of `r` a round of its type about a free item of its kind that `accept` takes, whose
// assistant stays within `cap`, the closest in difficulty; false when there is none, or when `r` alone
// shows a model that gave in.
bool replace_round(const Bank& bank, Round& r, Spread& s, int cap, const std::function<bool(const Item&)>& accept,
                   const std::function<QStringList(const QStringList&)>& prefer) {
    if (!replaceable(r)) return false;
    const bool leak = bank.round_shows_leak(r);
    if (leak && s.leaks == 1) return false;
    const Item& old = bank.item(r.ids.front());
    const QString who = round_assistant(bank, r);
    QStringList cands;
    for (const Item& it : bank.items.values()) {
        if (s.used.contains(it.key) || !fits(bank, r.type, it, old.kind) || !accept(it)) continue;
        const QString bot = bank.scenario(it.scenario).bot;
        if (s.count.value(bot) - (bot == who ? 1 : 0) >= cap) continue;
        cands << it.key;
    }
    if (prefer && !cands.isEmpty()) cands = prefer(cands);
    QString best;
    for (const QString& id : cands)
        if (best.isEmpty() ||
            std::abs(bank.item(id).difficulty - old.difficulty) < std::abs(bank.item(best).difficulty - old.difficulty))
            best = id;
    if (best.isEmpty()) return false;
    s.used.remove(old.key);
    s.used.insert(best);
    --s.count[who];
    Round fresh = bank._round(r.type, {best});
    ++s.count[round_assistant(bank, fresh)];
    s.leaks += static_cast<int>(bank.round_shows_leak(fresh)) - static_cast<int>(leak);
    r = std::move(fresh);
    return true;
}

}  // namespace

void spread_assistants(const Bank& bank, std::vector<Round>& rounds, int act,
                       const std::function<QStringList(const QStringList&)>& prefer) {
    const int cap = assistant_cap(static_cast<int>(rounds.size()));
    Spread s = spread_of(bank, rounds);
    const auto in_act = [&](const Item& it) { return act <= 0 || bank.act_of(it.key) == act; };
    for (auto r = rounds.rbegin(); r != rounds.rend(); ++r) {
        const QString who = round_assistant(bank, *r);
        if (!who.isEmpty() && s.count.value(who) > cap) replace_round(bank, *r, s, cap, in_act, prefer);
    }
}

void open_first(const Bank& bank, std::vector<Round>& rounds, int opened_act,
                const std::function<QStringList(const QStringList&)>& prefer) {
    if (opened_act >= 3) return;
    const auto open = [&](const Round& r) { return round_act(bank, r) <= opened_act; };
    int missing = OPEN_FIRST - static_cast<int>(std::count_if(rounds.begin(), rounds.end(), open));
    if (missing <= 0) return;
    const int cap = assistant_cap(static_cast<int>(rounds.size()));
    Spread s = spread_of(bank, rounds);
    const auto opened = [&](const Item& it) { return bank.act_of(it.key) <= opened_act; };
    // The easiest rounds of later acts first: they are the ones the order would put at the start.
    std::vector<std::size_t> order(rounds.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return round_difficulty(bank, rounds[a]) < round_difficulty(bank, rounds[b]);
    });
    for (std::size_t i : order) {
        if (missing <= 0) return;
        if (!open(rounds[i]) && replace_round(bank, rounds[i], s, cap, opened, prefer)) --missing;
    }
}

void arrange_run(const Bank& bank, std::vector<Round>& rounds, int act, int opened_act,
                 const std::function<QStringList(const QStringList&)>& prefer) {
    spread_assistants(bank, rounds, act, prefer);
    open_first(bank, rounds, opened_act, prefer);
    rise_in_difficulty(bank, rounds, opened_act);
}

std::vector<Round> build_arranged_run(const Bank& bank, Random& rng, const RunRequest& request) {
    RunBuilder builder(bank, rng, request.bias);
    if (request.history) {
        builder.prefer = [&request](const QStringList& c) { return fresh_candidates(c, *request.history, request.today); };
        builder.due = [&request](const QString& id) {
            const HistoryEntry* e = request.history->find(id);
            return e && is_due(*e, request.today);
        };
    }
    std::vector<Round> rounds = builder.build_run(request.n, request.act);
    // A round the builder drew is only replaced by fresh material: spreading the assistants or opening
    // the run on the player's acts is not worth putting a due item back in a quick run.
    std::function<QStringList(const QStringList&)> fresh_only;
    if (request.history)
        fresh_only = [&request](const QStringList& c) {
            QStringList out;
            for (const QString& id : fresh_candidates(c, *request.history, request.today)) {
                const HistoryEntry* e = request.history->find(id);
                if (!e || !is_due(*e, request.today)) out << id;
            }
            return out;
        };
    arrange_run(bank, rounds, request.act, request.opened_act, fresh_only);
    return rounds;
}

int last_seen_day(const HistoryEntry& entry) {
    if (entry.streak <= 0) return entry.due - 1;
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(entry.streak), SaveData::INTERVALS.size()) - 1;
    return entry.due - SaveData::INTERVALS[k];
}

QStringList fresh_candidates(const QStringList& candidates, const OrderedMap<HistoryEntry>& history, int today) {
    QStringList pool;
    QStringList unseen;
    for (const QString& id : candidates) {
        const HistoryEntry* e = history.find(id);
        if (!e) unseen << id;
        if (!e || !is_due(*e, today)) pool << id;
    }
    if (!unseen.isEmpty()) return unseen;
    // Everything left is due: the review would serve it, but a run with no rounds would serve nobody.
    if (pool.isEmpty()) pool = candidates;
    std::vector<std::pair<int, qsizetype>> by_age;
    for (qsizetype i = 0; i < pool.size(); ++i) by_age.emplace_back(last_seen_day(*history.find(pool[i])), i);
    std::stable_sort(by_age.begin(), by_age.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    by_age.resize(std::max<std::size_t>(1, (by_age.size() + 1) / 2));
    std::sort(by_age.begin(), by_age.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    QStringList out;
    for (const auto& [day, i] : by_age) out << pool[i];
    return out;
}

}  // namespace korvane
