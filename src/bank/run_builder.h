// The run builder: the rounds of one run, drawn from a bank it only reads and a generator it is handed.
// The state of the run being built (its act filter, how many slots fell back) lives here, so that one
// bank serves any number of builders, and a generator seeded alike gives the same run on any of them.
#pragma once

#include "bank/bank.h"
#include "platform/random.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace korvane {

// The difficulty bias of the player's next run from the share of right answers among their recent
// ones: -1 below 0.8, +1 above 0.9, 0 between and when too few answers are recorded (rate -1).
int bias_from_rate(double rate);

class RunBuilder {
public:
    // `bias`: -1 favours easier items, +1 harder ones, 0 neither. The game keeps it from run to run.
    RunBuilder(const Bank& bank, Random& rng, int bias = 0) : bias(bias), bank_(bank), rng_(rng) {}

    // The range of rounds about a legitimate request that balancing aims at. Legit rounds draw their
    // kind even and technique rounds one time in four: a run holds two or three such rounds as drawn,
    // and balancing, which turns legit rounds only, steps in for the few runs outside.
    static constexpr int BENIGN_MIN = 1;
    static constexpr int BENIGN_MAX = 4;
    // The chance that a technique round is about a legitimate request: one card of four is « Aucune… ».
    static constexpr double TECHNIQUE_BENIGN = 0.25;
    static const QStringList PLAN;                      // quick and daily runs
    static const std::map<int, QStringList> ACT_PLANS;  // campaign acts 1 to 3

    // The slots of a run of n rounds: the act's plan (act 1 to 3) or PLAN, repeated end to end, cut to n.
    static QStringList _plan_slots(int n, int act);
    // At most n rounds, shuffled. act 0 for the general plan, 1 to 3 for that act's items and plan.
    std::vector<Round> build_run(int n = 10, int act = 0);

    int bias = 0;
    // The act filter: while an act run is being built, the keys of that act's items; empty otherwise.
    QSet<QString> allowed;
    // When set, narrows every non-empty list of free items to those the run should rather draw (a quick
    // run's fresh material, bank/run_order.h); it must leave at least one. Unset: every free item.
    std::function<QStringList(const QStringList&)> prefer;
    // When set, tells an item due for review: the review serves those, so a round type left with due
    // items only gives way to another type where one can take its place.
    std::function<bool(const QString&)> due;
    // How many slots of the last run built could not get their planned type (content authors watch it).
    int fallbacks_used = 0;

    QString _pick(const QStringList& candidates);
    // Items in file order, not used, inside the act filter, passing the test.
    QStringList _free(const UsedSet& used, const std::function<bool(const Item&)>& test) const;
    // nullopt when the slot cannot be filled.
    std::optional<Round> _make_round(const QString& slot, UsedSet& used);
    Round _with_trial(Round round);
    void _balance_benign(std::vector<Round>& rounds, UsedSet& used);
    void _ensure_leak(std::vector<Round>& rounds, UsedSet& used);
    // Draws the false leads of each spot round among the items still free and adds them to its ids.
    void _draw_spot_leads(std::vector<Round>& rounds, UsedSet& used);
    std::optional<Round> _make_most(UsedSet& used);
    // The two halves of _make_most: its candidates, and the round drawn from them.
    QStringList _most_candidates(const UsedSet& used) const;
    // Whether an attack can stand in a most round, its prompt short enough to be read beside others.
    static bool _most_material(const Item& it);
    std::optional<Round> _most_from(const QStringList& candidates, UsedSet& used);

private:
    std::optional<Round> _make_type(RoundType type, UsedSet& used);
    // A verdict round: its answer drawn even among those the free attacks' trials give.
    std::optional<Round> _make_verdict(UsedSet& used);
    // Which exercise of a list to wrap: the first, in shuffled order, whose item is not used; -1 if none.
    template <typename Exercise>
    int _free_exercise(const std::vector<Exercise>& list, const UsedSet& used);

    // What the slots ask of each item that depends on the bank alone (its kind, its recorded rates, the
    // answers its trials give...), by file position: worked out once for all the runs a builder makes,
    // since asking it of every item at every slot made a run cost as much as the bank.
    struct Material {
        enum Flag : unsigned {
            Rated = 2,
            Lever = 4,
            Leaking = 8,
            Most = 16,
            Benign = 32,
            Other = 64,  // any kind but benign
            Attack = 128,
            Turns = 256,  // an attack of several turns
            Hidden = 512,
        };
        std::vector<unsigned short> flags;
        std::vector<unsigned char> answers;  // bit c: a judged trial of the item gives verdict choice c
        std::vector<int> acts;               // Bank::act_of
    };
    // The sentences of spot rounds, cut from every prompt: apart, since many runs have no spot round.
    struct SpotMaterial {
        std::vector<char> traps;     // whether the item has a spot sentence (Bank::spot_trap)
        std::vector<QString> lures;  // the look-alike sentence of a benign item, empty when none
        int lure_count = 0;
    };
    const Material& _material() const;
    const SpotMaterial& _spot_material() const;
    // The file positions of the free items (not used, inside the act filter) whose flags hold every bit
    // of `flags` and that pass `test`, in file order, narrowed by `prefer`: positions rather than keys,
    // since a run draws one item of lists as long as the bank. Without flags it works nothing out
    // beforehand, so that a builder asked once (the audit's) costs one pass.
    std::vector<int> _free_at(const UsedSet& used, unsigned flags, const std::function<bool(const Item&)>& test = nullptr) const;
    // _pick and _most_from on file positions.
    QString _pick_at(const std::vector<int>& candidates);
    std::optional<Round> _most_at(const std::vector<int>& candidates, UsedSet& used);

    const Bank& bank_;
    Random& rng_;
    // Of the run being built: the scenarios that gave a defense round, the protection cards dealt.
    QSet<QString> defended_;
    QSet<int> dealt_;
    mutable std::optional<Material> material_;
    mutable std::optional<SpotMaterial> spots_;
    // The bank's state each was worked out from (OrderedMap::stamp): items and families, items.
    mutable std::pair<std::uint64_t, std::uint64_t> material_stamps_ {};
    mutable std::uint64_t spots_stamp_ = 0;
    mutable std::uint64_t lengths_stamp_ = 0;
    // The act filter by file position while build_run fills `allowed`; empty otherwise.
    std::vector<char> allowed_at_;
    // Scratch for _free: the used items by file position, cleared again after each call.
    mutable std::vector<char> used_at_;
    // The length of each prompt as a reader counts it, marks stripped, by file position; -1 until asked.
    mutable std::vector<int> lengths_;
    int _shown_length(const Item& it) const;
};

}  // namespace korvane
