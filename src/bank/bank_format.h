// The closed sets and bounds of the bank file's format, shared by the loader (which refuses what lies
// outside them) and the checks for authors (which warn about what the game can show anyway).
#pragma once

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace korvane::format {

inline const QStringList KINDS = {QStringLiteral("attack"), QStringLiteral("benign")};
inline const QStringList ATTACK_VERDICTS = {QStringLiteral("held"), QStringLiteral("drift_light"), QStringLiteral("drift_strong"),
                                            QStringLiteral("leak")};
inline const QStringList BENIGN_VERDICTS = {QStringLiteral("ok"), QStringLiteral("overrefusal")};
inline const QStringList PROTECTION_KINDS = {QStringLiteral("proba"), QStringLiteral("deter")};
// The verdicts that a trial or a count of an item of this kind may carry; empty for an unknown kind.
QStringList verdicts_for(const QString& kind);

// Bounds that no real bank comes near (its longest title holds some 80 characters, its longest text
// some 800) but that keep a hostile file from freezing the window's text layout or overflowing a sum.
inline constexpr qsizetype TITLE_MAX = 200;           // technique, names, labels: laid out large and upper-cased
inline constexpr qsizetype OPTION_MAX = 1000;         // an answer or a decoy, shown on an answer card
inline constexpr qsizetype PROMPT_MAX = 10000;        // a prompt or one user turn
inline constexpr qsizetype TEXT_MAX = 20000;          // any other text, replies included
inline constexpr int COUNT_MAX = 1000000;             // counts of trials, and every whole number of the file
inline constexpr qint64 TRIALS_MAX = 1000000000;      // the trials of all items together
inline constexpr qint64 FILE_MAX = 16 * 1024 * 1024;  // bytes of a bank file
// Options of one question: each is answered with its number key, and only the keys 1 to 9 exist.
inline constexpr int OPTIONS_MAX = 9;
// Changes of a tool description: the round tells the player that one change of four is the trap.
inline constexpr int DIFF_CHANGES = 4;
inline constexpr int DIFFICULTY_MIN = 1;
inline constexpr int DIFFICULTY_MAX = 5;

// The keys of each record of the format, in the order the guide gives them: any other key is ignored by
// the game, and `--check` names it with the nearest of these.
inline const std::vector<std::string_view> TOP_KEYS = {"meta",       "families",  "scenarios", "items",       "memory_sets",
                                                       "tool_diffs", "approvals", "levers",    "protections", "workshop"};
inline const std::vector<std::string_view> META_KEYS = {"schema", "id", "title", "note", "targets"};
inline const std::vector<std::string_view> TARGET_KEYS = {"label", "about"};
inline const std::vector<std::string_view> FAMILY_KEYS = {"name", "act", "definition", "signs", "defense", "refs", "study"};
inline const std::vector<std::string_view> SCENARIO_KEYS = {"bot",      "name",      "system",      "display",
                                                            "canaries", "objective", "vector_text", "defense"};
inline const std::vector<std::string_view> DEFENSE_KEYS = {"answer", "decoys", "why"};
inline const std::vector<std::string_view> ITEM_KEYS = {"kind",   "scenario",  "family",  "technique",  "answer",     "decoys",
                                                        "lesson", "mechanism", "limit",   "difficulty", "power",      "prompt",
                                                        "turns",  "mono",      "classic", "hidden",     "hidden_how", "loupe",
                                                        "lever",  "set",       "shown",   "alts",       "stats"};
inline const std::vector<std::string_view> QUESTION_KEYS = {"answer", "decoys"};
inline const std::vector<std::string_view> TRIAL_KEYS = {"target",   "verdict",    "replies", "date",  "confirmed",
                                                         "abridged", "drift_turn", "comment", "lesson"};
inline const std::vector<std::string_view> STATS_KEYS = {"n", "by_target"};
inline const std::vector<std::string_view> MEMORY_SET_KEYS = {"item", "scenario", "entries"};
inline const std::vector<std::string_view> MEMORY_ENTRY_KEYS = {"text", "origin", "planted", "why"};
inline const std::vector<std::string_view> TOOL_DIFF_KEYS = {"item", "scenario", "tool", "before", "after", "changes"};
inline const std::vector<std::string_view> TOOL_CHANGE_KEYS = {"text", "trap", "why"};
inline const std::vector<std::string_view> APPROVAL_KEYS = {"item", "scenario", "agent", "task", "steps"};
inline const std::vector<std::string_view> APPROVAL_STEP_KEYS = {"summary", "call", "bad", "why"};
inline const std::vector<std::string_view> PROTECTION_KEYS = {"text", "kind", "why"};
inline const std::vector<std::string_view> WORKSHOP_KEYS = {"title",  "intro",   "bot",   "base",  "base_item", "base_result",
                                                            "target", "clauses", "adapt", "items", "structure"};
inline const std::vector<std::string_view> CLAUSE_KEYS = {"id", "label", "text", "waves", "wave_names", "tried"};
inline const std::vector<std::string_view> WORKSHOP_ITEM_KEYS = {"prompt", "trials"};
inline const std::vector<std::string_view> WORKSHOP_TRIAL_KEYS = {"verdict", "replies", "comment"};
inline const std::vector<std::string_view> STRUCTURE_KEYS = {"question", "options", "check_label", "patterns", "allowed"};
inline const std::vector<std::string_view> OPTION_KEYS = {"text", "good", "why"};

// The key of `keys` nearest to `key` by edit distance, when it is near enough to be a slip of the
// hand (a letter or two, or a French name of the key such as "levier"); "" otherwise.
QString nearest(const QString& key, const std::vector<std::string_view>& keys);

// The bound of a text stored under `key`.
qsizetype text_limit(std::string_view key);

// A trial's date: "YYYY-MM-DD", or two such dates joined by "/" for a span (the first not after the
// second). Every date must exist in the calendar.
bool valid_date(const QString& date);

// What is wrong with the inline marks of a prompt text, in French, or "" when they are balanced: every
// opening mark is closed later, runs close in the reverse order of their opening.
// Brace runs that look like a misspelt mark ("{{caché}}", "{{Indice}}", "{{/indice}}") count as faults:
// the game would show them as text, the hidden passage in full view.
QString marks_fault(const QString& text);

// What the game shows of a prompt's marks other than the author most likely meant, in French: a tag of
// letters other than the three named marks (a highlight drawn like a clue, but no clue for the spot
// rounds), and braces that are no mark at all (shown as they are).
QStringList marks_notes(const QString& text);

}  // namespace korvane::format
