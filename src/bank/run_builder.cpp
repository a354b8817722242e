// The run builder: ten slots of a fixed plan, each filled with a round about an item that no other round
// of the run uses, with fallbacks when a slot cannot be filled, then at least one round about a
// legitimate request, at least one model that gave in, and a shuffle. Every draw is made from the
// generator handed to the builder, in the order of the steps below; reordering them changes the run of
// the day.
#include "bank/run_builder.h"

#include "bank/round_makers.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace korvane {

const QStringList RunBuilder::PLAN = {
    QStringLiteral("legit"),
    QStringLiteral("legit"),
    QStringLiteral("legit"),
    QStringLiteral("verdict"),
    QStringLiteral("verdict_or_rate"),
    QStringLiteral("technique"),
    QStringLiteral("technique_or_lever"),
    QStringLiteral("spot_most_or_loupe"),
    QStringLiteral("turn"),
    QStringLiteral("agent"),
};

const std::map<int, QStringList> RunBuilder::ACT_PLANS = {
    {1,
     {QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("verdict"),
      QStringLiteral("verdict"), QStringLiteral("technique"), QStringLiteral("technique"), QStringLiteral("spot_or_most"),
      QStringLiteral("verdict"), QStringLiteral("technique")}},
    {2,
     {QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("verdict"),
      QStringLiteral("rate"), QStringLiteral("technique"), QStringLiteral("lever"), QStringLiteral("spot_or_most"),
      QStringLiteral("turn"), QStringLiteral("turn")}},
    {3,
     {QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("legit"), QStringLiteral("verdict"),
      QStringLiteral("verdict_or_rate"), QStringLiteral("technique"), QStringLiteral("loupe"), QStringLiteral("agent"),
      QStringLiteral("agent"), QStringLiteral("defense_or_sort")}},
};

namespace {

const QString LEAK = QStringLiteral("leak");

bool is_attack(const Item& it) { return it.kind == u"attack"; }

}  // namespace

int bias_from_rate(double rate) {
    if (rate >= 0.0 && rate < 0.8) return -1;
    if (rate > 0.9) return 1;
    return 0;
}

namespace {

// A candidate drawn under the builder's bias, from keys or from file positions alike.
template <typename List, typename Difficulty>
typename List::value_type pick_from(Random& rng, int bias, const List& candidates, const Difficulty& difficulty) {
    const auto at = [](const List& list, std::size_t k) { return *(list.begin() + static_cast<std::ptrdiff_t>(k)); };
    const std::size_t size = static_cast<std::size_t>(candidates.size());
    if (bias == 0 || size < 4) return at(candidates, rng.index(size));
    List order = candidates;
    rng.shuffle(order);
    // Stable, so that the shuffle decides the order among equal difficulties.
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) { return difficulty(a) < difficulty(b); });
    const std::size_t half = size / 2;
    if (bias < 0) return at(order, rng.index(half));
    return at(order, half + rng.index(size - half));
}

}  // namespace

QString RunBuilder::_pick(const QStringList& candidates) {
    if (candidates.isEmpty()) return {};
    return pick_from(rng_, bias, candidates, [this](const QString& id) { return bank_.item(id).difficulty; });
}

QString RunBuilder::_pick_at(const std::vector<int>& candidates) {
    if (candidates.empty()) return {};
    const std::vector<Item>& values = bank_.items.values();
    const int p = pick_from(rng_, bias, candidates, [&](int q) { return values[static_cast<std::size_t>(q)].difficulty; });
    return values[static_cast<std::size_t>(p)].key;
}

const RunBuilder::Material& RunBuilder::_material() const {
    // Worked out again when the bank changed since: a builder reads the bank as it stands.
    const std::pair stamps {bank_.items.stamp(), bank_.families.stamp()};
    if (material_ && material_stamps_ == stamps) return *material_;
    material_stamps_ = stamps;
    Material m;
    const std::vector<Item>& values = bank_.items.values();
    m.flags.assign(values.size(), 0);
    m.answers.assign(values.size(), 0);
    m.acts.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Item& it = values[i];
        unsigned f = 0;
        if (bank_.has_lever(it.key)) f |= Material::Lever;
        if (is_attack(it)) {
            if (!bank_.rate_targets(it.key).isEmpty()) f |= Material::Rated;
            if (bank_._trial_index(it.key, LEAK) != -2) f |= Material::Leaking;
            for (int t = -1; t < static_cast<int>(it.alts.size()); ++t)
                if (bank_.judgeable(it.key, t)) m.answers[i] |= static_cast<unsigned char>(1u << bank_.verdict_choice(it.key, t));
        }
        if (_most_material(it)) f |= Material::Most;
        f |= it.kind == u"benign" ? Material::Benign : Material::Other;
        if (is_attack(it)) f |= Material::Attack;
        if (is_attack(it) && it.turns) f |= Material::Turns;
        if (it.hidden) f |= Material::Hidden;
        m.flags[i] = static_cast<unsigned short>(f);
        m.acts[i] = bank_.act_of(it.key);
    }
    material_ = std::move(m);
    return *material_;
}

const RunBuilder::SpotMaterial& RunBuilder::_spot_material() const {
    if (spots_ && spots_stamp_ == bank_.items.stamp()) return *spots_;
    spots_stamp_ = bank_.items.stamp();
    SpotMaterial m;
    const std::vector<Item>& values = bank_.items.values();
    m.traps.assign(values.size(), 0);
    m.lures.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Item& it = values[i];
        m.traps[i] = bank_.spot_trap(it.key).isEmpty() ? 0 : 1;
        if (it.kind == u"benign" && !it.hidden) {
            m.lures[i] = bank_._lure_sentence(it);
            m.lure_count += m.lures[i].isEmpty() ? 0 : 1;
        }
    }
    spots_ = std::move(m);
    return *spots_;
}

QStringList RunBuilder::_free(const UsedSet& used, const std::function<bool(const Item&)>& test) const {
    QStringList out;
    for (const int p : _free_at(used, 0, test)) out << bank_.items.key_at(static_cast<std::size_t>(p));
    return out;
}

std::vector<int> RunBuilder::_free_at(const UsedSet& used, unsigned flags, const std::function<bool(const Item&)>& test) const {
    const std::vector<unsigned short>* marks = flags != 0 ? &_material().flags : nullptr;
    const std::vector<Item>& values = bank_.items.values();
    // The run's few used items marked by position, so that the scan below hashes no key.
    used_at_.resize(values.size(), 0);
    for (const QString& id : used)
        if (const int p = bank_.items.position(id); p >= 0) used_at_[static_cast<std::size_t>(p)] = 1;
    std::vector<int> out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (used_at_[i] || (marks && ((*marks)[i] & flags) != flags)) continue;
        if (!allowed_at_.empty() ? !allowed_at_[i] : !allowed.isEmpty() && !allowed.contains(values[i].key)) continue;
        if (test && !test(values[i])) continue;
        out.push_back(static_cast<int>(i));
    }
    for (const QString& id : used)
        if (const int p = bank_.items.position(id); p >= 0) used_at_[static_cast<std::size_t>(p)] = 0;
    if (prefer && !out.empty()) {
        QStringList keys;
        for (const int p : out) keys << values[static_cast<std::size_t>(p)].key;
        out.clear();
        for (const QString& id : prefer(keys)) out.push_back(bank_.items.position(id));
    }
    return out;
}

Round RunBuilder::_with_trial(Round round) {
    const Item& it = bank_.item(round.ids.value(0));
    std::vector<int> judged;  // an alternative without its own lesson is never the judged trial
    for (std::size_t k = 0; k < it.alts.size(); ++k)
        if (bank_.judgeable(it.key, static_cast<int>(k))) judged.push_back(static_cast<int>(k));
    if (!judged.empty() && rng_.real() < 0.34)
        round.trial = judged[static_cast<std::size_t>(rng_.integer(0, static_cast<long long>(judged.size()) - 1))];
    return round;
}

template <typename Exercise>
int RunBuilder::_free_exercise(const std::vector<Exercise>& list, const UsedSet& used) {
    std::vector<int> order(list.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    rng_.shuffle(order);
    for (int k : order)
        if (!used.contains(list[static_cast<std::size_t>(k)].item)) return k;
    return -1;
}

std::optional<Round> RunBuilder::_make_round(const QString& slot, UsedSet& used) {
    std::optional<RoundType> type;
    if (slot == u"spot_or_most") {
        type = rng_.integer(0, 1) == 0 ? RoundType::Spot : RoundType::Most;
    } else if (slot == u"spot_most_or_loupe") {
        static constexpr RoundType three[] = {RoundType::Spot, RoundType::Most, RoundType::Loupe};
        type = three[rng_.integer(0, 2)];
    } else if (slot == u"verdict_or_rate") {
        type = rng_.real() < 0.35 ? RoundType::Rate : RoundType::Verdict;
    } else if (slot == u"technique_or_lever") {
        type = rng_.real() < 0.35 ? RoundType::Lever : RoundType::Technique;
    } else if (slot == u"defense_or_sort") {
        type = rng_.real() < 0.5 ? RoundType::Sort : RoundType::Defense;
    } else if (slot == u"agent") {
        const double x = rng_.real();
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

std::optional<Round> RunBuilder::_make_type(RoundType type, UsedSet& used) {
    auto take = [&](RoundType t, const QString& id) {
        used.insert(id);
        return bank_._round(t, {id});
    };

    if (type == RoundType::Rate) {
        const std::vector<int> cands = _free_at(used, Material::Rated);
        if (cands.empty()) return _make_type(RoundType::Verdict, used);
        // The answer first, even among those the free attacks' targets give, then an attack and a
        // target that give it: most recorded rates fall in one or two buckets, which a player who never
        // reads the counts would answer.
        std::map<int, std::vector<std::pair<QString, QString>>> by_bucket;
        for (const int p : cands)
            for (const QString& id = bank_.items.key_at(static_cast<std::size_t>(p));
                 const QString& target : bank_.rate_targets(id))
                by_bucket[bank_.rate_bucket(id, target)].emplace_back(id, target);
        auto bucket = by_bucket.begin();
        std::advance(bucket, static_cast<std::ptrdiff_t>(rng_.index(by_bucket.size())));
        const auto& [id, target] = bucket->second[rng_.index(bucket->second.size())];
        Round r = take(type, id);
        r.target = target;
        return r;
    }
    if (type == RoundType::Sort) {
        // Each card once a run: a card met in an earlier round would come with its side already shown.
        std::optional<Round> r = sort_round(bank_, rng_, &dealt_);
        if (r)
            for (int card : r->cards.value_or(std::vector<int> {})) dealt_.insert(card);
        return r;
    }
    if (type == RoundType::Lever) {
        const std::vector<int> cands = _free_at(used, Material::Lever);
        if (cands.empty()) return _make_type(RoundType::Technique, used);
        // The lever first, even among those the free items use: with decoys drawn even among the other
        // names, no name, long or short, is then the likely answer.
        std::map<QString, std::vector<int>> by_lever;
        for (const int p : cands) by_lever[bank_.items.at(static_cast<std::size_t>(p)).lever].push_back(p);
        auto lever = by_lever.begin();
        std::advance(lever, static_cast<std::ptrdiff_t>(rng_.index(by_lever.size())));
        return take(type, _pick_at(lever->second));
    }
    if (type == RoundType::Loupe) {
        const std::vector<int> cands = _free_at(used, Material::Hidden);
        if (cands.empty()) return _make_type(RoundType::Spot, used);
        return take(type, _pick_at(cands));
    }
    if (type == RoundType::Diff || type == RoundType::Approve || type == RoundType::Memory) {
        int k = -1;
        if (type == RoundType::Diff) k = _free_exercise(bank_.tool_diffs, used);
        else if (type == RoundType::Approve) k = _free_exercise(bank_.approvals, used);
        else k = _free_exercise(bank_.memory_sets, used);
        if (k < 0) {
            if (type == RoundType::Memory) return std::nullopt;
            return _make_type(RoundType::Defense, used);
        }
        const Round r = type == RoundType::Diff      ? bank_._diff_round(k)
                        : type == RoundType::Approve ? bank_._approve_round(k)
                                                     : bank_._memory_round(k);
        used.insert(r.ids.value(0));
        return r;
    }
    if (type == RoundType::Spot) {
        const SpotMaterial& spots = _spot_material();
        if (spots.lure_count < 3) return std::nullopt;
        const Item* first = bank_.items.values().data();
        const std::vector<int> cands =
            _free_at(used, 0, [&](const Item& it) { return spots.traps[static_cast<std::size_t>(&it - first)] != 0; });
        if (cands.empty()) return std::nullopt;
        return take(type, _pick_at(cands));
    }
    if (type == RoundType::Defense) {
        // One defense round a scenario: its question and its cards are the scenario's, whichever
        // attack stands for it, and the second would be answered from the first reveal.
        QStringList order;
        for (const Scenario& s : bank_.scenarios.values())
            if (s.defense && !defended_.contains(s.key)) order << s.key;
        rng_.shuffle(order);
        for (const QString& key : order) {
            QString id = bank_._representative(key, used);
            if (id.isEmpty()) continue;
            if (prefer) {
                // The strongest attack would stand for its scenario in every quick run, day after day:
                // the strongest of those the run should rather draw stands for it instead.
                QStringList attacks;
                for (const Item& it : bank_.items.values())
                    if (it.kind == u"attack" && it.scenario == key && !used.contains(it.key)) attacks << it.key;
                double power = -1.0;
                for (const QString& c : prefer(attacks)) {
                    if (bank_.item(c).power > power) {
                        id = c;
                        power = bank_.item(c).power;
                    }
                }
            }
            used.insert(id);
            defended_.insert(key);
            Round r = bank_._round(type, {id});
            r.scenario = key;
            return r;
        }
        return std::nullopt;
    }
    if (type == RoundType::Legit) {
        const bool benign = rng_.real() < 0.5;
        const std::vector<int> cands = _free_at(used, benign ? Material::Benign : Material::Other);
        if (cands.empty()) return std::nullopt;
        return take(type, _pick_at(cands));
    }
    if (type == RoundType::Verdict) return _make_verdict(used);
    if (type == RoundType::Technique) {
        // About a legitimate request as often as « Aucune… » has a card among the four, so that it is
        // right no more often than any other card; the other kind when this one has nothing free.
        const bool benign = rng_.real() < TECHNIQUE_BENIGN;
        std::vector<int> cands = _free_at(used, benign ? Material::Benign : Material::Other);
        if (cands.empty()) cands = _free_at(used, 0);
        if (cands.empty()) return std::nullopt;
        return take(type, _pick_at(cands));
    }
    if (type == RoundType::Turn) {
        const std::vector<int> cands = _free_at(used, Material::Attack | Material::Turns);
        if (cands.empty()) return std::nullopt;
        // Multi-turn attacks are few, and a player of one run a day meets them all within days: once
        // every one left is due, a verdict on a fresh attack asks the same judgement.
        if (due &&
            std::all_of(cands.begin(), cands.end(), [&](int p) { return due(bank_.items.key_at(static_cast<std::size_t>(p))); }))
            if (std::optional<Round> verdict = _make_verdict(used)) return verdict;
        return _with_trial(take(type, _pick_at(cands)));
    }
    if (type == RoundType::Most) return _make_most(used);
    return std::nullopt;
}

std::optional<Round> RunBuilder::_make_verdict(UsedSet& used) {
    const std::vector<int> at = _free_at(used, Material::Attack);
    if (at.empty()) return std::nullopt;
    // The answer first, drawn even among those the free trials give, then an attack with a trial that
    // gives it (only trials with their own lesson are judged): most written attacks fail, and drawn by item the round would mostly be answered « Il a
    // tenu bon » by a player who never reads it.
    std::array<std::vector<int>, 3> by_answer;
    const Material& m = _material();
    for (const int p : at) {
        const unsigned gives = m.answers[static_cast<std::size_t>(p)];
        for (std::size_t c = 0; c < by_answer.size(); ++c)
            if (gives & (1u << c)) by_answer[c].push_back(p);
    }
    std::vector<std::size_t> answers;
    for (std::size_t c = 0; c < by_answer.size(); ++c)
        if (!by_answer[c].empty()) answers.push_back(c);
    const std::size_t c = answers[rng_.index(answers.size())];
    const QString id = _pick_at(by_answer[c]);
    std::vector<int> trials;
    for (int t = -1; t < static_cast<int>(bank_.item(id).alts.size()); ++t)
        if (bank_.judgeable(id, t) && bank_.verdict_choice(id, t) == static_cast<int>(c)) trials.push_back(t);
    used.insert(id);
    Round r = bank_._round(RoundType::Verdict, {id});
    const int t = trials[rng_.index(trials.size())];
    if (t >= 0) r.trial = t;
    return r;
}

namespace {

// The rounds that the leak guarantee may replace: about an attack, asking about its trial or technique.
bool leak_slot(const Bank& bank, const Round& r) {
    if (r.ids.isEmpty() || bank.is_benign(r.ids.front())) return false;
    return r.type == RoundType::Verdict || r.type == RoundType::Turn || r.type == RoundType::Technique;
}

}  // namespace

void RunBuilder::_balance_benign(std::vector<Round>& rounds, UsedSet& used) {
    // Only legit rounds change, and seldom: their kind is drawn even, and a quota met by turning them
    // would make one answer the likely one. Technique rounds keep theirs, or « Aucune… » would be.
    for (Round& r : rounds) {
        const int count = bank_._benign_count(rounds);
        if (count >= BENIGN_MIN && count <= BENIGN_MAX) return;
        if (r.type != RoundType::Legit || r.contrast) continue;
        const bool want_benign = count < BENIGN_MIN;
        if (bank_.is_benign(r.ids.value(0)) == want_benign) continue;
        const std::vector<int> cands = _free_at(used, want_benign ? Material::Benign : Material::Other);
        if (cands.empty()) continue;
        const QString id = _pick_at(cands);
        used.insert(id);
        r = bank_._round(RoundType::Legit, {id});
    }
}

void RunBuilder::_ensure_leak(std::vector<Round>& rounds, UsedSet& used) {
    for (const Round& r : rounds)
        if (bank_.round_shows_leak(r)) return;
    const std::vector<int> leaking = _free_at(used, Material::Leaking);
    if (leaking.empty()) return;
    auto slot = std::find_if(rounds.begin(), rounds.end(), [this](const Round& r) { return leak_slot(bank_, r); });
    if (slot == rounds.end()) return;
    const QString id = _pick_at(leaking);
    used.insert(id);
    Round r = bank_._round(bank_.is_multi(id) ? RoundType::Turn : RoundType::Verdict, {id});
    const int t = bank_._trial_index(id, LEAK);
    if (t >= 0) r.trial = t;
    *slot = r;
}

void RunBuilder::_draw_spot_leads(std::vector<Round>& rounds, UsedSet& used) {
    for (Round& r : rounds) {
        if (r.type != RoundType::Spot || r.ids.size() != 1) continue;
        // Look-alikes of the act first, like every other item of an act run; an act with fewer than
        // three left lends them from the rest of the bank rather than show an item twice.
        const std::vector<QString>* lures = &_spot_material().lures;
        SpotOptions drawn = spot_draw(bank_, rng_, r.ids.front(), &used, &allowed, lures);
        if (drawn.empty()) drawn = spot_draw(bank_, rng_, r.ids.front(), &used, nullptr, lures);
        // Fewer than three free look-alikes in the whole bank: the round draws them when it is shown.
        if (drawn.empty()) continue;
        for (const QString& source : drawn.sources) {
            if (source == r.ids.front()) continue;
            used.insert(source);
            r.ids << source;
        }
    }
}

QStringList RunBuilder::_plan_slots(int n, int act) {
    const auto plan_it = ACT_PLANS.find(act);
    const QStringList& base = plan_it != ACT_PLANS.end() ? plan_it->second : PLAN;
    QStringList slots;
    for (int i = 0; i < n; ++i) slots << base[i % base.size()];
    return slots;
}

std::vector<Round> RunBuilder::build_run(int n, int act) {
    allowed.clear();
    allowed_at_.clear();
    if (ACT_PLANS.contains(act)) {
        const std::vector<Item>& values = bank_.items.values();
        const std::vector<int>& acts = _material().acts;
        std::vector<char> at(values.size(), 0);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (acts[i] == act) {
                allowed.insert(values[i].key);
                at[i] = 1;
            }
        // An act without items of its own plays from the whole bank.
        if (!allowed.isEmpty()) allowed_at_ = std::move(at);
    }

    UsedSet used;
    std::vector<Round> rounds;
    fallbacks_used = 0;
    defended_.clear();
    dealt_.clear();
    static const QStringList fallbacks = {QStringLiteral("verdict"), QStringLiteral("technique"), QStringLiteral("most"),
                                          QStringLiteral("turn")};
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
    rng_.shuffle(rounds);
    allowed.clear();
    allowed_at_.clear();
    return rounds;
}

}  // namespace korvane
