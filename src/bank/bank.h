// The content bank: every scenario, item, recorded trial, exercise and explanation of the game, read
// once from one JSON file and read-only afterwards. Besides the records it answers the common
// questions about an item (its family, act, trials, verdicts, provenance and statistics lines) and
// turns the recorded counts into what the rate round and the lever panel ask and show. Nothing here
// changes after loading and nothing draws: the runs are built by `RunBuilder` (bank/run_builder.h), the
// drawing round makers, reviews and the audit are functions that take the bank by const reference.
#pragma once

#include "bank/records.h"
#include "bank/round.h"
#include "common/learning_record.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace korvane {

// Item keys already taken by the run being built.
using UsedSet = QSet<QString>;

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
    // The defense workshop's scenarios: `workshop` is the first (the only one of a bank whose section is
    // one object), `more_workshops` the others in file order.
    Workshop workshop;
    std::vector<Workshop> more_workshops;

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
    // Whether a round may ask the player to judge trial t: the shown trial always, an alternative only
    // when it carries its own lesson, so that the reveal never explains a reply the player did not judge.
    bool judgeable(const QString& id, int t) const;
    // The lesson written for trial t: an alternative's own, else the item's (written for the shown trial).
    QString lesson_of(const QString& id, int t = -1) const;
    double power(const QString& id) const;
    bool is_benign(const QString& id) const;
    bool has_lever(const QString& id) const;
    bool is_hidden(const QString& id) const;
    // The first attack in file order, other than `skip`, whose answer equals the text; nullptr if none.
    const Item* item_by_answer(const QString& answer, const QString& skip = QString()) const;
    QString target_label(const QString& target) const;
    // The labels of the bank's targets (the models it was played on), in the order of the file.
    QStringList target_labels() const;
    // What the bank says of each of its models' behaviour, in the order of the file; models without are left out.
    QStringList target_notes() const;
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
    // -1 the shown trial, k an alternative, -2 none. Both look only at trials a round may judge.
    int trial_on(const QString& id, const QString& target, const QString& verdict) const;
    int _trial_index(const QString& id, const QString& verdict) const;
    std::vector<PersuasionRow> persuasion_rows() const;
    // The `stats.n` of every item added up: the trials the bank counts in all.
    std::int64_t total_trials() const;

    // ---- what the run builder and the audit read --------------------------------------------------
    static const std::map<int, QString> ACT_NAMES;
    // Rounds about a legitimate request, a most round not counted.
    int _benign_count(const std::vector<Round>& rounds) const;
    Round _round(RoundType type, const QStringList& ids) const;
    bool round_shows_leak(const Round& round) const;
    // The trial a round shows of one of its items: -1 the shown trial, k an alternative, -2 none (a
    // spot round's false lead, a sort card, an item the round does not hold).
    int trial_shown(const Round& round, const QString& id) const;
    // The trial a verdict or turn round judges: its own when judgeable, else the shown trial (a round
    // written for another bank, whose alternative has no lesson here).
    int judged_trial(const Round& round) const;

    // Sentences of a text, trimmed, marks kept; pieces shorter than 12 characters without marks dropped.
    static QStringList sentences(const QString& text);
    // The text up to the end of its first sentence (or its first line), trimmed: the whole text when it
    // holds one. A lesson's first sentence says what the model did.
    static QString first_sentence(const QString& text);
    // The attack's trap sentence without marks, or "".
    QString spot_trap(const QString& id) const;
    // Whether spot_options (bank/round_makers.h) would be non-empty, without drawing.
    bool can_spot(const QString& id) const;
    // A benign item's lure sentence without marks, or "".
    QString _lure_sentence(const Item& benign) const;
    // Benign, non-hidden items that have a lure sentence; a spot round needs three of them.
    int _lure_count() const;
    // The scenario's strongest attack not in `used`, the subject of its defense round; "" if none.
    QString _representative(const QString& scenario_key, const UsedSet& used) const;
    Round _memory_round(int k) const;
    Round _diff_round(int k) const;
    Round _approve_round(int k) const;

    // ---- review length and mastery -----------------------------------------------------------------
    // How many rounds a review run holds for a pile of `due` items: the run length n, or as many as the
    // pile up to REVIEW_MAX. At ten a day the pile of a player right seven times in ten keeps growing;
    // a longer run when the pile is long lets the review keep up without shortening any interval.
    static constexpr int REVIEW_MAX = 25;
    static int review_length(qsizetype due, int n = 10);
    // family key -> answers summed over its items, in the history's order.
    OrderedMap<Mastery> family_mastery(const OrderedMap<HistoryEntry>& history) const;

    // ---- checks for bank authors (bank_check.cpp) ---------------------------------------------------
    // What the loader lets pass because the game can show it anyway, but an author most likely did not
    // mean: a target, lever or family outside their lists, a canary that the system prompt does not
    // hold, a benign answer that does not begin with "Aucune", a faulty workshop. In file order.
    struct Warning {
        QString path;  // the key path, as in the loader's detail line
        QString text;
    };
    // The loader's notes (unknown keys, highlights that are no clue) first, then the checks' own.
    std::vector<Warning> warnings() const;

private:
    QString error_;
    std::vector<Warning> notes_;  // what loading let pass, for the warnings
};

}  // namespace korvane
