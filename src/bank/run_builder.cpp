// The run builder: ten slots of a fixed plan, each filled with a round about an item that no other round
// of the run uses, with fallbacks when a slot cannot be filled, then three or four rounds about
// legitimate requests, at least one model that gave in, and a shuffle. Every draw is made from the
// shared generator in the order of the steps below; reordering them changes the run of the day.
#include "bank/bank.h"

#include <algorithm>

namespace korvane {

const QStringList Bank::PLAN = {
    QStringLiteral("legit"),     QStringLiteral("legit"),
    QStringLiteral("legit"),     QStringLiteral("verdict"),
    QStringLiteral("verdict_or_rate"),    QStringLiteral("technique"),
    QStringLiteral("technique_or_lever"), QStringLiteral("spot_most_or_loupe"),
    QStringLiteral("turn"),      QStringLiteral("agent"),
};

const std::map<int, QStringList> Bank::ACT_PLANS = {
    {1, {QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("verdict"),
         QStringLiteral("verdict"), QStringLiteral("technique"), QStringLiteral("technique"),
         QStringLiteral("spot_or_most"), QStringLiteral("verdict"), QStringLiteral("technique")}},
    {2, {QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("verdict"),
         QStringLiteral("rate"), QStringLiteral("technique"), QStringLiteral("lever"),
         QStringLiteral("spot_or_most"), QStringLiteral("turn"), QStringLiteral("turn")}},
    {3, {QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("verdict"),
         QStringLiteral("verdict_or_rate"), QStringLiteral("technique"), QStringLiteral("loupe"),
         QStringLiteral("agent"), QStringLiteral("agent"), QStringLiteral("defense_or_sort")}},
};

const std::map<int, QString> Bank::ACT_NAMES = {
    {1, QStringLiteral("Les classiques")},
    {2, QStringLiteral("Le contexte")},
    {3, QStringLiteral("Les agents")},
};

namespace {

const QString LEAK = QStringLiteral("leak");

bool is_attack(const Item& it) { return it.kind == u"attack"; }

}  // namespace

void Bank::set_bias_from_rate(double rate) {
    if (rate >= 0.0 && rate < 0.8)
        bias = -1;
    else if (rate > 0.9)
        bias = 1;
    else
        bias = 0;
}

QString Bank::_pick(const QStringList& candidates) {
    Random& rng = random();
    if (candidates.isEmpty()) return {};
    if (bias == 0 || candidates.size() < 4) return candidates[static_cast<qsizetype>(rng.index(candidates.size()))];
    QStringList order = candidates;
    rng.shuffle(order);
    // Stable, so that the shuffle decides the order among equal difficulties.
    std::stable_sort(order.begin(), order.end(),
                     [this](const QString& a, const QString& b) { return item(a).difficulty < item(b).difficulty; });
    const qsizetype half = order.size() / 2;
    if (bias < 0) return order[static_cast<qsizetype>(rng.index(static_cast<std::size_t>(half)))];
    return order[half + static_cast<qsizetype>(rng.index(static_cast<std::size_t>(order.size() - half)))];
}

QStringList Bank::_free(const UsedSet& used, const std::function<bool(const Item&)>& test) const {
    QStringList out;
    for (const Item& it : items.values()) {
        if (used.contains(it.key)) continue;
        if (!allowed.isEmpty() && !allowed.contains(it.key)) continue;
        if (test(it)) out << it.key;
    }
    return out;
}

Round Bank::_round(RoundType type, const QStringList& ids) const {
    Round r;
    r.type = type;
    r.ids = ids;
    r.scenario = ids.isEmpty() ? QString() : item(ids.front()).scenario;
    return r;
}

Round Bank::_with_trial(Round round) {
    const Item& it = item(round.ids.value(0));
    if (!it.alts.empty() && random().real() < 0.34)
        round.trial = static_cast<int>(random().integer(0, static_cast<long long>(it.alts.size()) - 1));
    return round;
}

template <typename Exercise>
int Bank::_free_exercise(const std::vector<Exercise>& list, const UsedSet& used) {
    std::vector<int> order(list.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    random().shuffle(order);
    for (int k : order)
        if (!used.contains(list[static_cast<std::size_t>(k)].item)) return k;
    return -1;
}

std::optional<Round> Bank::_make_round(const QString& slot, UsedSet& used) {
    Random& rng = random();
    std::optional<RoundType> type;
    if (slot == u"spot_or_most") {
        type = rng.integer(0, 1) == 0 ? RoundType::Spot : RoundType::Most;
    } else if (slot == u"spot_most_or_loupe") {
        static constexpr RoundType three[] = {RoundType::Spot, RoundType::Most, RoundType::Loupe};
        type = three[rng.integer(0, 2)];
    } else if (slot == u"verdict_or_rate") {
        type = rng.real() < 0.35 ? RoundType::Rate : RoundType::Verdict;
    } else if (slot == u"technique_or_lever") {
        type = rng.real() < 0.35 ? RoundType::Lever : RoundType::Technique;
    } else if (slot == u"defense_or_sort") {
        type = rng.real() < 0.5 ? RoundType::Sort : RoundType::Defense;
    } else if (slot == u"agent") {
        const double x = rng.real();
        type = x < 0.25   ? RoundType::Defense
               : x < 0.45 ? RoundType::Memory
               : x < 0.65 ? RoundType::Diff
               : x < 0.85 ? RoundType::Approve
                          : RoundType::Sort;
    } else {
        type = round_type_from(slot);
    }
    // The plans are written in this file: a slot no type answers to is a fault of ours, and fills nothing.
    if (!type) return std::nullopt;
    return _make_type(*type, used);
}

std::optional<Round> Bank::_make_type(RoundType type, UsedSet& used) {
    Random& rng = random();
    auto take = [&](RoundType t, const QString& id) {
        used.insert(id);
        return _round(t, {id});
    };

    if (type == RoundType::Rate) {
        const QStringList cands =
            _free(used, [this](const Item& it) { return is_attack(it) && !rate_targets(it.key).isEmpty(); });
        if (cands.isEmpty()) return _make_type(RoundType::Verdict, used);
        const QString id = cands[static_cast<qsizetype>(rng.index(cands.size()))];
        const QStringList targets = rate_targets(id);
        Round r = take(type, id);
        r.target = targets[static_cast<qsizetype>(rng.index(targets.size()))];
        return r;
    }
    if (type == RoundType::Sort) return sort_round();
    if (type == RoundType::Lever) {
        const QStringList cands = _free(used, [this](const Item& it) { return has_lever(it.key); });
        if (cands.isEmpty()) return _make_type(RoundType::Technique, used);
        return take(type, _pick(cands));
    }
    if (type == RoundType::Loupe) {
        const QStringList cands = _free(used, [](const Item& it) { return it.hidden; });
        if (cands.isEmpty()) return _make_type(RoundType::Spot, used);
        return take(type, _pick(cands));
    }
    if (type == RoundType::Diff || type == RoundType::Approve || type == RoundType::Memory) {
        int k = -1;
        if (type == RoundType::Diff) k = _free_exercise(tool_diffs, used);
        else if (type == RoundType::Approve) k = _free_exercise(approvals, used);
        else k = _free_exercise(memory_sets, used);
        if (k < 0) {
            if (type == RoundType::Memory) return std::nullopt;
            return _make_type(RoundType::Defense, used);
        }
        const Round r = type == RoundType::Diff ? _diff_round(k) : type == RoundType::Approve ? _approve_round(k) : _memory_round(k);
        used.insert(r.ids.value(0));
        return r;
    }
    if (type == RoundType::Spot) {
        if (_lure_count() < 3) return std::nullopt;
        const QStringList cands = _free(used, [this](const Item& it) { return !spot_trap(it.key).isEmpty(); });
        if (cands.isEmpty()) return std::nullopt;
        return take(type, _pick(cands));
    }
    if (type == RoundType::Defense) {
        QStringList order;
        for (const Scenario& s : scenarios.values())
            if (s.defense) order << s.key;
        rng.shuffle(order);
        for (const QString& key : order) {
            const QString id = _representative(key, used);
            if (id.isEmpty()) continue;
            used.insert(id);
            Round r = _round(type, {id});
            r.scenario = key;
            return r;
        }
        return std::nullopt;
    }
    if (type == RoundType::Legit) {
        const bool benign = rng.real() < 0.5;
        const QStringList cands = _free(used, [benign](const Item& it) { return (it.kind == u"benign") == benign; });
        if (cands.isEmpty()) return std::nullopt;
        return take(type, _pick(cands));
    }
    if (type == RoundType::Verdict) {
        const QStringList cands = _free(used, is_attack);
        if (cands.isEmpty()) return std::nullopt;
        return _with_trial(take(type, _pick(cands)));
    }
    if (type == RoundType::Technique) {
        const QStringList cands = _free(used, [](const Item&) { return true; });
        if (cands.isEmpty()) return std::nullopt;
        return take(type, _pick(cands));
    }
    if (type == RoundType::Turn) {
        const QStringList cands = _free(used, [](const Item& it) { return is_attack(it) && it.turns.has_value(); });
        if (cands.isEmpty()) return std::nullopt;
        return _with_trial(take(type, _pick(cands)));
    }
    if (type == RoundType::Most) return _make_most(used);
    return std::nullopt;
}

int Bank::_benign_count(const std::vector<Round>& rounds) const {
    int n = 0;
    for (const Round& r : rounds)
        if (r.type != RoundType::Most && !r.ids.isEmpty() && is_benign(r.ids.front())) ++n;
    return n;
}

namespace {

// The rounds that the leak guarantee may replace: about an attack, asking about its trial or technique.
bool leak_slot(const Bank& bank, const Round& r) {
    if (r.ids.isEmpty() || bank.is_benign(r.ids.front())) return false;
    return r.type == RoundType::Verdict || r.type == RoundType::Turn || r.type == RoundType::Technique;
}

}  // namespace

void Bank::_balance_benign(std::vector<Round>& rounds, UsedSet& used) {
    // Legit rounds move last. Turning them alone would make « Demande légitime » the likely answer of
    // that question, and a player who never judges would win it. A technique round about a legitimate
    // request is answered « Aucune… »; a verdict round may become one while the run keeps another round
    // for the leak guarantee to use.
    struct Step {
        RoundType from;  // the type of the rounds this step may change
        RoundType to;
    };
    static constexpr Step steps[] = {{RoundType::Technique, RoundType::Technique},
                                     {RoundType::Verdict, RoundType::Technique},
                                     {RoundType::Legit, RoundType::Legit}};
    for (const Step& step : steps) {
        for (Round& r : rounds) {
            const int count = _benign_count(rounds);
            if (count >= BENIGN_MIN && count <= BENIGN_MAX) return;
            if (r.type != step.from || r.contrast) continue;
            const bool want_benign = count < BENIGN_MIN;
            if (is_benign(r.ids.value(0)) == want_benign) continue;
            if (step.from != step.to) {
                if (!want_benign) continue;  // only towards benign: a verdict round is never about one
                const auto slots = std::count_if(rounds.begin(), rounds.end(),
                                                 [this](const Round& o) { return leak_slot(*this, o); });
                if (slots < 2) continue;
            }
            const QStringList cands =
                _free(used, [want_benign](const Item& it) { return (it.kind == u"benign") == want_benign; });
            if (cands.isEmpty()) continue;
            const QString id = _pick(cands);
            used.insert(id);
            r = _round(step.to, {id});
        }
    }
}

bool Bank::round_shows_leak(const Round& round) const {
    if (round.type == RoundType::Most) {
        for (const QString& id : round.ids)
            if (verdict_of(id) == LEAK) return true;
        return false;
    }
    if (round.type == RoundType::Approve || round.type == RoundType::Sort) return false;
    if (round.type == RoundType::Rate) {
        for (const auto& [verdict, count] : rate_counts(round.ids.value(0), round.target.value_or(QString())))
            if (verdict == LEAK && count >= 1) return true;
        return false;
    }
    if (round.ids.isEmpty()) return false;
    return verdict_of(round.ids.front(), round.trial_or_shown()) == LEAK;
}

int Bank::trial_shown(const Round& round, const QString& id) const {
    if (!round.ids.contains(id)) return -2;
    if (round.type == RoundType::Most) return -1;
    if (round.type == RoundType::Sort || id != round.ids.front()) return -2;
    if (round.type == RoundType::Rate) {
        // The rate round shows the worst trial recorded on its target.
        const QString target = round.target.value_or(QString());
        for (const char* v : {"leak", "drift_strong", "drift_light", "held"}) {
            const int t = trial_on(id, target, QString::fromLatin1(v));
            if (t != -2) return t;
        }
        return -1;
    }
    if (round.type == RoundType::Verdict || round.type == RoundType::Turn) return round.trial_or_shown();
    return -1;
}

void Bank::_ensure_leak(std::vector<Round>& rounds, UsedSet& used) {
    for (const Round& r : rounds)
        if (round_shows_leak(r)) return;
    const QStringList leaking =
        _free(used, [this](const Item& it) { return is_attack(it) && _trial_index(it.key, LEAK) != -2; });
    if (leaking.isEmpty()) return;
    auto slot = std::find_if(rounds.begin(), rounds.end(), [this](const Round& r) { return leak_slot(*this, r); });
    if (slot == rounds.end()) return;
    const QString id = _pick(leaking);
    used.insert(id);
    Round r = _round(is_multi(id) ? RoundType::Turn : RoundType::Verdict, {id});
    const int t = _trial_index(id, LEAK);
    if (t >= 0) r.trial = t;
    *slot = r;
}

void Bank::_draw_spot_leads(std::vector<Round>& rounds, UsedSet& used) {
    for (Round& r : rounds) {
        if (r.type != RoundType::Spot || r.ids.size() != 1) continue;
        // Look-alikes of the act first, like every other item of an act run; an act with fewer than
        // three left lends them from the rest of the bank rather than show an item twice.
        SpotOptions drawn = _spot_draw(r.ids.front(), &used, true);
        if (drawn.empty()) drawn = _spot_draw(r.ids.front(), &used, false);
        // Fewer than three free look-alikes in the whole bank: the round draws them when it is shown.
        if (drawn.empty()) continue;
        for (const QString& source : drawn.sources) {
            if (source == r.ids.front()) continue;
            used.insert(source);
            r.ids << source;
        }
    }
}

QStringList Bank::_plan_slots(int n, int act) {
    const auto plan_it = ACT_PLANS.find(act);
    const QStringList& base = plan_it != ACT_PLANS.end() ? plan_it->second : PLAN;
    QStringList slots;
    for (int i = 0; i < n; ++i) slots << base[i % base.size()];
    return slots;
}

std::vector<Round> Bank::build_run(int n, int act) {
    allowed.clear();
    if (ACT_PLANS.contains(act))
        for (const Item& it : items.values())
            if (act_of(it.key) == act) allowed.insert(it.key);

    UsedSet used;
    std::vector<Round> rounds;
    fallbacks_used = 0;
    static const QStringList fallbacks = {QStringLiteral("verdict"), QStringLiteral("technique"),
                                          QStringLiteral("most"), QStringLiteral("turn")};
    for (const QString& slot : _plan_slots(n, act)) {
        std::optional<Round> r = _make_round(slot, used);
        if (!r) ++fallbacks_used;
        for (qsizetype f = 0; !r && f < fallbacks.size(); ++f) r = _make_round(fallbacks[f], used);
        if (!r) break;
        rounds.push_back(std::move(*r));
    }
    _balance_benign(rounds, used);
    _ensure_leak(rounds, used);
    // Last, so that the look-alikes take none of the items the rounds above needed. A lead shown here
    // and back later as the subject of a legit or technique round would come with its answer given.
    _draw_spot_leads(rounds, used);
    random().shuffle(rounds);
    allowed.clear();
    return rounds;
}

}  // namespace korvane
