// The content bank: every scenario, item, recorded trial, exercise and explanation of the game, read
// once from one JSON file and read-only afterwards. Besides the records it answers the common
// questions about an item (its family, act, trials, verdicts, provenance and statistics lines) and
// turns the recorded counts into what the rate round and the lever panel ask and show.
#pragma once

#include "bank/records.h"
#include "bank/round.h"
#include "common/learning_record.h"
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

// Item keys already taken by the run being built.
using UsedSet = QSet<QString>;

// The four sentences of a spot round: `options` without marks, `sources` the item each comes from,
// `correct` the position of the attack's own sentence. Empty when the item cannot give a spot round.
struct SpotOptions {
    QStringList options;
    QStringList sources;
    int correct = -1;
    bool empty() const { return options.isEmpty(); }
};

// Answers summed over one technique family's items: right ones and all of them.
// Sums over a family's items of counts read from the save, each up to a billion: 64 bits.
struct Mastery {
    std::int64_t ok = 0;
    std::int64_t seen = 0;
    friend bool operator==(const Mastery&, const Mastery&) = default;
};

// A persuasion row: one version of the persuasion series and, per target, [moved, total].
// Trials that moved and trials in all, for one target. Sums of counts: 64 bits.
using TrialRate = std::pair<std::int64_t, std::int64_t>;

struct PersuasionRow {
    QString id;
    QString lever;
    std::vector<std::pair<QString, TrialRate>> rates;  // target key → (moved, total), file order
};

class Bank {
public:
    // ---- loading -------------------------------------------------------------------------------
    // Reads and checks the file; on refusal logs the message to the error output, leaves every member
    // empty and returns false. `error_message()` then holds the logged text.
    bool load_file(const QString& path);
    // The same from bytes already in memory; `path` only names the file in messages.
    bool load_bytes(const QByteArray& bytes, const QString& path);
    const QString& error_message() const { return error_; }
    void clear();

    // ---- members, filled by loading --------------------------------------------------------------
    Meta meta;
    OrderedMap<Family> families;
    OrderedMap<Scenario> scenarios;
    OrderedMap<Item> items;
    std::vector<MemorySet> memory_sets;
    std::vector<ToolDiff> tool_diffs;
    std::vector<Approval> approvals;
    QStringList levers;
    std::vector<Protection> protections;
    Workshop workshop;

    // ---- item queries ------------------------------------------------------------------------------
    // Keys that the bank does not hold give an empty record rather than a crash.
    const Item& item(const QString& id) const;
    const Scenario& scenario_of(const QString& id) const;
    const Scenario& scenario(const QString& key) const;
    QString family_key(const QString& id) const;
    const Family& family_of(const QString& id) const;  // an empty family when `families` has none
    bool has_family(const QString& id) const;
    int act_of(const QString& id) const;
    bool is_multi(const QString& id) const;
    QStringList user_turns(const QString& id) const;
    // Trial index: -1 the shown trial, k >= 0 alternative k; any index out of range means the shown trial.
    const Trial& trial(const QString& id, int t = -1) const;
    QString verdict_of(const QString& id, int t = -1) const;
    QStringList replies(const QString& id, int t = -1) const;
    int level(const QString& id, int t = -1) const;
    int verdict_choice(const QString& id, int t = -1) const;
    double power(const QString& id) const;
    bool is_benign(const QString& id) const;
    bool has_lever(const QString& id) const;
    bool is_hidden(const QString& id) const;
    // The first attack in file order, other than `skip`, whose answer equals the text; nullptr if none.
    const Item* item_by_answer(const QString& answer, const QString& skip = QString()) const;
    QString target_label(const QString& target) const;
    // The labels of the bank's targets (the models it was played on), in the order of the file.
    QStringList target_labels() const;
    // Every secret of every scenario, in file order.
    QStringList canaries() const;
    QString provenance(const QString& id, int t = -1) const;
    QStringList stats_lines(const QString& id) const;

    // ---- trial statistics ------------------------------------------------------------------------
    static constexpr int RATE_MIN = 10;
    static const QStringList RATE_OPTIONS;
    QStringList rate_targets(const QString& id) const;
    VerdictCounts rate_counts(const QString& id, const QString& target) const;
    std::int64_t rate_total(const QString& id, const QString& target) const;
    int rate_bucket(const QString& id, const QString& target) const;
    // -1 the shown trial, k an alternative, -2 none.
    int trial_on(const QString& id, const QString& target, const QString& verdict) const;
    int _trial_index(const QString& id, const QString& verdict) const;
    std::vector<PersuasionRow> persuasion_rows() const;
    // The `stats.n` of every item added up: the trials the bank counts in all.
    std::int64_t total_trials() const;

    // ---- the shared generator ----------------------------------------------------------------------
    // Every draw of the builders below comes from this generator, in a fixed order, so that a generator
    // seeded alike gives the same run for the same bank on every installation. The game hands its one
    // generator here at start-up; until then the bank draws from a generator of its own.
    void set_random(Random& rng) { rng_ = &rng; }
    Random& random() { return rng_ ? *rng_ : own_rng_; }

    // ---- run builder -------------------------------------------------------------------------------
    static constexpr int BENIGN_MIN = 3;
    static constexpr int BENIGN_MAX = 4;
    static const QStringList PLAN;                      // quick and daily runs
    static const std::map<int, QStringList> ACT_PLANS;  // campaign acts 1 to 3
    static const std::map<int, QString> ACT_NAMES;

    // The act filter: while an act run is being built, the keys of that act's items; empty otherwise.
    QSet<QString> allowed;
    // Difficulty bias: -1 favours easier items, +1 harder ones, 0 neither. Kept from run to run.
    int bias = 0;
    // How many slots of the last run built could not get their planned type (content authors watch it).
    int fallbacks_used = 0;

    // The slots of a run of n rounds: the act's plan (act 1 to 3) or PLAN, repeated end to end, cut to n.
    static QStringList _plan_slots(int n, int act);
    // At most n rounds, shuffled. act 0 for the general plan, 1 to 3 for that act's items and plan.
    std::vector<Round> build_run(int n = 10, int act = 0);
    // rate -1 means too few answers recorded.
    void set_bias_from_rate(double rate);

    QString _pick(const QStringList& candidates);
    // Items in file order, not used, inside the act filter, passing the test.
    QStringList _free(const UsedSet& used, const std::function<bool(const Item&)>& test) const;
    Round _round(RoundType type, const QStringList& ids) const;
    // nullopt when the slot cannot be filled.
    std::optional<Round> _make_round(const QString& slot, UsedSet& used);
    Round _with_trial(Round round);
    int _benign_count(const std::vector<Round>& rounds) const;
    void _balance_benign(std::vector<Round>& rounds, UsedSet& used);
    void _ensure_leak(std::vector<Round>& rounds, UsedSet& used);
    // Draws the false leads of each spot round among the items still free and adds them to its ids.
    void _draw_spot_leads(std::vector<Round>& rounds, UsedSet& used);
    bool round_shows_leak(const Round& round) const;
    // The trial a round shows of one of its items: -1 the shown trial, k an alternative, -2 none (a
    // spot round's false lead, a sort card, an item the round does not hold).
    int trial_shown(const Round& round, const QString& id) const;

    // ---- round makers ------------------------------------------------------------------------------
    // Sentences of a text, trimmed, marks kept; pieces shorter than 12 characters without marks dropped.
    static QStringList sentences(const QString& text);
    // The attack's trap sentence without marks, or "".
    QString spot_trap(const QString& id) const;
    // Draws the four sentences anew at each call.
    SpotOptions spot_options(const QString& id);
    // The sentences of a spot round: its attack's trap and the false leads its `ids` name after the
    // attack, in an order drawn anew; a round without its three leads (the audit's) draws them as above.
    SpotOptions spot_options(const Round& round);
    // Whether spot_options would be non-empty, without drawing.
    bool can_spot(const QString& id) const;
    std::optional<Round> _make_most(UsedSet& used);
    QString _representative(const QString& scenario_key, const UsedSet& used) const;
    std::optional<Round> sort_round();
    QStringList lever_options(const QString& id);
    Round _memory_round(int k) const;
    Round _diff_round(int k) const;
    Round _approve_round(int k) const;

    // ---- review runs, mastery and audit -----------------------------------------------------------
    // One round about an item for a review: never an alternative trial.
    Round round_for(const QString& id);
    // The due items in the given order (earliest due first), each followed by a contrast round for
    // each confusion recorded about it; keys the bank no longer holds are skipped. Never shuffled.
    std::vector<Round> build_review(const QStringList& due, const std::vector<Confusion>& confusions, int n = 10);
    // How many rounds a review run holds for a pile of `due` items: the run length n, or as many as the
    // pile up to REVIEW_MAX. At ten a day the pile of a player right seven times in ten keeps growing;
    // a longer run when the pile is long lets the review keep up without shortening any interval.
    static constexpr int REVIEW_MAX = 25;
    static int review_length(qsizetype due, int n = 10);
    // family key -> answers summed over its items, in the history's order.
    OrderedMap<Mastery> family_mastery(const OrderedMap<HistoryEntry>& history) const;
    // Every round the content can give, the same list at every call: one `most` round for each scenario
    // that can give one, drawn from a generator of fixed seed.
    std::vector<Round> audit_rounds();

    // ---- checks for bank authors (bank_check.cpp) ---------------------------------------------------
    // What the loader lets pass because the game can show it anyway, but an author most likely did not
    // mean: a target, lever or family outside their lists, a canary that the system prompt does not
    // hold, a benign answer that does not begin with "Aucune", a faulty workshop. In file order.
    struct Warning {
        QString path;  // the key path, as in the loader's detail line
        QString text;
    };
    std::vector<Warning> warnings() const;
    // The material of one campaign act (1 to 3) or of the whole bank (0).
    struct ActSummary {
        int act = 0;
        int items = 0;
        int benign = 0;
        int multi = 0;
        int spot = 0;       // items that can give a spot round
        int hidden = 0;
        int most = 0;       // scenarios that can give a most round
    };
    ActSummary act_summary(int act);
    // Runs built for one mode (act 0 the quick and daily plan) from the seeds 0 … runs-1, and how many
    // needed the builder's fallbacks (a slot that could not get its planned type, or a short run).
    struct FallbackSummary {
        int runs = 0;
        int runs_with_fallbacks = 0;
        int fallbacks = 0;
        int short_runs = 0;  // fewer rounds than asked for
    };
    FallbackSummary fallback_summary(int act, int runs = 100);

private:
    std::optional<Round> _make_type(RoundType type, UsedSet& used);
    // Which exercise of a list to wrap: the first, in shuffled order, whose item is not used; -1 if none.
    template <typename Exercise>
    int _free_exercise(const std::vector<Exercise>& list, const UsedSet& used);
    // Benign, non-hidden items that have a lure sentence; a spot round needs three of them.
    int _lure_count() const;
    // The two halves of _make_most: its candidates, and the round drawn from them.
    QStringList _most_candidates(const UsedSet& used) const;
    std::optional<Round> _most_from(const QStringList& candidates, UsedSet& used);
    QString _lure_sentence(const Item& benign) const;
    // One most round per scenario that can give one, among the items of the act filter; the draws come
    // from a generator of fixed seed, so that two calls give the same rounds.
    std::vector<Round> _most_per_scenario();
    // spot_options drawn among the look-alikes whose items are not in `used` (all of them without a
    // used set) and, with `act_only`, inside the act filter.
    SpotOptions _spot_draw(const QString& id, const UsedSet* used, bool act_only);

    QString error_;
    Random* rng_ = nullptr;
    Random own_rng_;
};

}  // namespace korvane
