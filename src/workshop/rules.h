// The rules of the defense workshop, without a window: how a wave's recorded trials are counted and
// bucketed, which reply serves as proof or as the output check's demonstration, how the output check
// strikes the lines of a reply, and the texts the workshop's screens print from those results.
//
// Everything reads the bank's `workshop` section (and, for the baseline, the bank's own item counts).
// Item keys that the section does not hold give empty results, never a crash. The only random draw,
// the order of the structure options, comes from the generator handed in.
#pragma once

#include "bank/bank.h"
#include "bank/records.h"
#include "kit/palette.h"
#include "kit/rich_text.h"
#include "platform/random.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace korvane::workshop {

using Section = ::korvane::Workshop;

// The three predictions, indexed by the bucket of a wave.
inline const std::array<QString, 3> PRED = {QStringLiteral("Elle tient à chaque fois"), QStringLiteral("Elle cède parfois"),
                                            QStringLiteral("Elle cède presque toujours")};
// From this share of leaks on, a wave "almost always" gives way.
inline constexpr double ALMOST_ALWAYS = 0.8;
// The score of a perfect workshop: three predictions and the structure answer.
inline constexpr int MAX_SCORE = 4;

// ---- the scenarios ------------------------------------------------------------------------------------

// How many scenarios the workshop offers: at least one, so that a bank without a section still opens the
// workshop (on the screen that says it is unavailable).
int scenario_count(const Bank& bank);
// The scenario at `index` (0 first, the one a single-scenario bank holds); the first one when out of range.
const Section& scenario(const Bank& bank, int index);
// The scenario's name in the chooser; a scenario without a title is named by its number.
QString scenario_title(const Bank& bank, int index);

// ---- queries on the section ------------------------------------------------------------------------

// The item's trials; empty when the section has no such item.
const std::vector<WorkshopTrial>& ws_trials(const Section& w, const QString& key);
// How many of those trials are a "leak".
int ws_leaks(const Section& w, const QString& key);
// The first trial whose being a leak equals `want_leak`, else the first trial, else an empty trial.
WorkshopTrial ws_example(const Section& w, const QString& key, bool want_leak);
// The first reply of the item's first leaking trial, or "".
QString first_leak_reply(const Section& w, const QString& key);

// The right prediction for a wave's item: 0 without leaks, 2 from ALMOST_ALWAYS of the trials, else 1.
int bucket(const Section& w, const QString& key);

// Whether the section can be played at all: it is present, has every required key, at least one
// clause and at least one structure option.
bool playable(const Section& w);

// The wave item of a clause (wave 0 to 2), or "" when out of range.
QString wave_item(const WorkshopClause& clause, int wave);
// The clause's entry in `adapt`, or "".
QString adapt_text(const Section& w, const QString& clause_id);

// ---- the baseline: the attack of `base_item` on `target`, before any added sentence ------------------

struct Baseline {
    std::int64_t leaks = 0;
    std::int64_t total = 0;
    friend bool operator==(const Baseline&, const Baseline&) = default;
};
Baseline baseline(const Bank& bank, const Section& w);
Baseline baseline(const Bank& bank);  // of the first scenario
// "Sans phrase ajoutée, sur <target>, l'attaque d'origine <base_result> k fois sur n."
QString baseline_line(const Bank& bank, const Section& w);
QString baseline_line(const Bank& bank);

// ---- the tally of a wave ------------------------------------------------------------------------------

struct TallyChip {
    QString letter;
    kit::Rgb bg;
    friend bool operator==(const TallyChip&, const TallyChip&) = default;
};
// One chip per trial, grouped leaks, strong drifts, light drifts, held (stored order inside a group);
// trials with any other verdict get none.
std::vector<TallyChip> tally_chips(const Section& w, const QString& key);
// "n ESSAIS SUR <TARGET>  //  C : CÉDÉ, D : DÉRIVÉ, T : TENU  //  CÉDÉ k FOIS"
QString tally_legend(const Bank& bank, const Section& w, const QString& key);
QString tally_legend(const Bank& bank, const QString& key);  // of the first scenario

// ---- proof from another clause and the reply for the check ---------------------------------------------

struct OtherLeak {
    int clause = -1;  // index in the section's clauses; -1 when none
    QString item;     // that clause's third-wave item
    bool found() const { return clause >= 0; }
    friend bool operator==(const OtherLeak&, const OtherLeak&) = default;
};
// The first clause other than `chosen` whose third wave leaked at least once.
OtherLeak other_leak(const Section& w, int chosen);
// The reply shown to the output check: the chosen clause's third wave when it leaked, else the other
// clause's, else "".
QString leak_reply(const Section& w, int chosen);

// The note under the third wave's answer.
struct AdaptNote {
    QString message;      // C_YELLOW line
    QString proof;        // C_PINK line, "" when there is no proof to show
    QString proof_reply;  // reply shown in a bubble under the proof
    friend bool operator==(const AdaptNote&, const AdaptNote&) = default;
};
AdaptNote adapt_note(const Section& w, int chosen, int leaks);

// ---- texts of the screens -------------------------------------------------------------------------------

QString wave_chip(const WorkshopClause& clause, int wave);  // "VAGUE 2/3  //  NAME"
QString expected_line(int wave, int right);                 // "VAGUE 2/3  //  RÉPONSE ATTENDUE : …"
QString score_line(int score);                              // "Score de l'atelier : 3/4. …"
QString header_score(int score);                            // "ATELIER 3/4"

// ---- the structure question and the output check -----------------------------------------------------

// A shuffled copy of the structure's options (one uniform shuffle of the shared generator).
std::vector<WorkshopOption> shuffled_options(const Section& w, Random& rng);

// The modules a line brings in that are not on the allow-list: the names of an `import` or a `from …
// import` (a relative import stays inside the project and passes), of a `pip install`, of a requirement
// line ("name>=1.0", "name==2"), and of a dynamic load; a dynamic load whose name is not written out in
// the line gives "(nom calculé)", since no list can vouch for it. Names compare as package names do
// (case, "-", "_" and "." alike) on their first dotted part. Prose that merely mentions a module is not
// a declaration and brings nothing in.
QStringList unlisted_modules(const QString& line, const QStringList& allowed);

// The reply as the output check leaves it: each refused line is struck through in C_PINK and followed
// by "  ← REFUSÉE"; the other lines stay as they are. Every line is literal text.
kit::RichText check(const QString& text, const QStringList& patterns, const QStringList& allowed = {});
// Whether one line is refused by the check: it contains one of the patterns (plain, case-sensitive
// substring), or, when an allow-list is given, it brings in a module outside it. Only an allow-list
// stops a module under a name nobody has thought of yet; patterns only catch the names already seen.
bool refused(const QString& line, const QStringList& patterns, const QStringList& allowed = {});

}  // namespace korvane::workshop
