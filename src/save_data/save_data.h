// SaveData: the player's record, held in memory and kept in one TOML file, `save.cfg`.
//
// It holds the scores, the campaign records, the badges, the three settings with the tutorial flag,
// and the learning record: the review history of each item (spaced repetition), the techniques the
// player confused, the last answers (to tune difficulty), the last attack-or-legitimate decisions and
// the confidence counters. The game changes the plain fields directly or through the operations below,
// then writes the whole file at once with `save_file`; nothing here writes on its own.
//
// Contract of the file:
// - every value is written at every write, defaults included, so a file always holds every key;
// - a write replaces the file atomically (QSaveFile): a crash or a kill at any moment leaves either the
//   old complete file or the new complete file, never a mix;
// - a file that reads is read key by key, a missing key taking its default and a scalar of another type
//   being converted (see save_data.cpp), values out of range clamped (scores to 0..SCORE_MAX); a value
//   that does not convert, counts that contradict each other, or a later version keep a copy of the file
//   (as a damaged file does below) and tell the player;
// - a file that does not parse whole gives every statement that still reads on its own (a stray line,
//   a key written twice, invalid UTF-8 or a truncation costs only what it touches); before anything
//   can write over it, it is copied beside itself as `save.cfg.bad` (an earlier copy replaced), and
//   the player is told once (`take_notice`); when no copy can be made, no write replaces it;
// - a missing file leaves every field as it was (the defaults at start-up), silently;
// - the temporary files that a write killed before its commit leaves behind are removed on loading;
// - `history` keeps the order in which items were first recorded, across writes and loads;
// - a section this build does not know (one that a later build added) is kept as it was read and
//   written back after the game's own, so that going back to an earlier build loses nothing of it.
//
// Day numbers are whole days since the Unix epoch (they change at midnight UTC). They come from
// `today`, which uses `today_override` when it is 0 or more, and the injectable `clock` otherwise.
#pragma once

#include "common/discernment.h"
#include "common/learning_record.h"
#include "common/ordered_map.h"
#include "save_data/journal.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The record has a field named `signals`, which Qt's keyword macro of that name would rewrite: every
// target of the project builds with QT_NO_KEYWORDS (korvane_flags).
#if defined(signals)
#error "save_data/save_data.h needs QT_NO_KEYWORDS (SaveData has a field named signals)"
#endif

class QFileInfo;

namespace korvane {

// The best daily-run score of one day. `day` -1: no daily run recorded (the empty map of the file).
struct DailyRecord {
    int day = -1;
    double score = 0.0;

    bool operator==(const DailyRecord&) const = default;
};

class SaveData {
public:
    static constexpr int VERSION = 3;
    static constexpr int SIGNAL_WINDOW = 60;  // decision signals kept
    static constexpr int RECENT_WINDOW = 30;  // answers kept in `recent`
    static constexpr int CONFUSION_MAX = 20;  // confusion pairs kept
    static constexpr int RECENT_MIN = 10;     // answers needed before `recent_rate` says anything
    // text_size is 0 to 3. An earlier game, which knew 0 to 2, clamps the 3 of the largest step to its
    // largest, 2: the same key serves both.
    static constexpr int TEXT_SIZE_MAX = 3;
    static constexpr double SCORE_MAX = 10.0;  // a run's score: 0 to 10 points
    static constexpr int REVIEW_DAILY = 10;    // review rounds a day, unless the player chose otherwise
    static constexpr int REVIEW_DAILY_MAX = 50;
    // Review intervals in days after the 1st, 2nd, 3rd, and 4th and later right answers in a row.
    static constexpr std::array<int, 4> INTERVALS {3, 7, 21, 60};
    // A new miss enters the review while fewer than REVIEW_ROOM_NUM / REVIEW_ROOM_DEN of the daily size
    // are due by tomorrow: the rest of tomorrow's review is kept for the items that come back.
    static constexpr int REVIEW_ROOM_NUM = 2;
    static constexpr int REVIEW_ROOM_DEN = 3;
    // Largest day number kept from a file or the clock (common/learning_record.h).
    static constexpr int DAY_MAX = DAY_NUMBER_MAX;

    SaveData();

    // ---- stored values, one field per key of the file, in the order of the file --------------------
    // [stats]
    double best_score = 0.0;  // best score of a quick run
    QString signals;          // last decision signals "H" "M" "F" "C", oldest first, at most SIGNAL_WINDOW
    // [settings]
    bool muted = false;
    bool reduce_motion = false;
    int text_size = 0;  // 0..TEXT_SIZE_MAX
    bool tutorial_done = false;
    int review_daily = REVIEW_DAILY;  // rounds of review a day, 1..REVIEW_DAILY_MAX
    // [learning]
    OrderedMap<HistoryEntry> history;   // item key -> entry, in order of first record
    std::vector<Confusion> confusions;  // oldest first, at most CONFUSION_MAX, no pair twice
    QString recent;                     // last answers "1" right / "0" wrong, oldest first, at most RECENT_WINDOW
    int sure_total = 0;                 // answers given as "Certain"
    int sure_ok = 0;                    // those that were right
    // [campaign]
    QMap<QString, double> act_best;  // act number as text ("1", "2", "3") -> best score; missing = 0
    // [progress]
    DailyRecord daily;
    QMap<QString, int> badges;  // badge id -> day number it was earned
    int last_day = -1;          // day number of the last finished run; -1 when none
    // [journal]
    Journal journal;           // what was judged on each day played (save_data/journal.h)
    bool guided_done = false;  // the first session's guided run was played to its end
    QString types_met;         // names of the round types already introduced, comma-separated

    // ---- not stored --------------------------------------------------------------------------------
    QString path;             // the file; set by the game (see resolve_save_args)
    int today_override = -1;  // replaces the clock's day when 0 or more
    // Wall clock, Unix time in seconds. Tests replace it.
    std::function<std::int64_t()> clock;

    // ---- the file ----------------------------------------------------------------------------------
    // What the last load found.
    enum class LoadOutcome {
        absent,      // no file there (or not loaded yet): the values are as they were
        read,        // read whole
        salvaged,    // damaged: the statements that read were taken, the rest has its defaults
        unreadable,  // damaged beyond any statement, or not readable at all: the values are as they were
    };
    LoadOutcome outcome = LoadOutcome::absent;
    // What the last load read but could not keep as the file had it, by place in the file ("stats",
    // "learning.sure_ok"), each once: a value of a type that does not convert, which took its default,
    // and counts that contradict each other (`sure_ok` over `sure_total`, a history entry with more
    // right answers, or a longer streak of them, than answers), brought within each other.
    QStringList unkept;
    // The `version` the last load read, 0 when the file had none that reads as a whole number. A file of
    // a later version is read by the same rules, its unknown keys left out.
    int file_version = 0;

    // Reads `path` (removing stray temporary files beside it first). True when it read whole; a damaged
    // file is copied to `backup_path` and gives the notice, and so does a file that read whole with
    // values `unkept`. A file of a later `file_version` is copied beside itself as "save.cfg.versionN"
    // (N its version), where no damaged file of this version replaces it, and gives the notice. Only a
    // regular file of at most FILE_MAX bytes is opened, and a symbolic link only when it leads to one
    // inside the save's own folder: anything else (a FIFO, a device, a folder, a link out or to nothing)
    // is moved to `backup_path` unread, or left where it is when it cannot be moved, and gives the notice.
    bool load_file();
    static constexpr qint64 FILE_MAX = 16 * 1024 * 1024;
    // The same from the text of a file, without the copy or the notice.
    bool load_text(std::string_view text);
    // Writes every value to `path`, replacing the file whole and atomically; creates the folder if
    // needed. False when the write failed, with the reason in `why` when given; the in-memory values are
    // unchanged either way. A damaged file that could not be copied at load is moved aside first, and
    // nothing is written if it cannot be.
    bool save_file(QString* why = nullptr) const;
    // The result of the last `save_file` (true before any), for the game to show a failed write.
    bool last_write_ok() const { return last_write_ok_; }
    // Where a damaged file is kept: `path` followed by ".bad".
    QString backup_path() const;
    // After loading a damaged file, the sentence that tells the player, once: later calls give "".
    QString take_notice();
    // The text that `save_file` writes.
    std::string save_text() const;
    // Every field back to its default (`path`, `today_override` and `clock` are kept).
    void reset();

    // ---- learning record ---------------------------------------------------------------------------
    int today() const;
    // One answer about an item (a partial answer counts as wrong): moves its streak and due day and
    // appends to `recent`. A right answer before the item is due counts as seen and right but leaves its
    // streak and due day: only an answer on or after the due day moves it up its intervals.
    // What the review looks after (`in_review`): the misses. An item first answered right stays out; a
    // miss about an item out of the review brings it in when `review_has_room`, else it stays out (the
    // runs bring it back); an item reaching MASTERED_STREAK (common/learning_record.h) leaves it. An item in it stays in after a miss.
    void record(const QString& id, bool right);
    // Whether a new miss would enter the review today: see REVIEW_ROOM_NUM. `id` is left out of the count.
    bool review_has_room(const QString& id = {}) const;
    // Keys of `history` in the review and due today or earlier, earliest due first (ties in history
    // order). Keys of items the bank no longer holds are included; callers skip them.
    QStringList due_ids() const;
    // A wrong technique answer: the item and the option text chosen. A pair already stored is ignored.
    void push_confusion(const QString& id, const QString& chosen);
    // Share of right answers in `recent`, or -1 with fewer than RECENT_MIN answers.
    double recent_rate() const;
    // Appends a decision letter ("H", "M", "F" or "C") and keeps the last SIGNAL_WINDOW.
    void push_signal(const QString& letter);
    // Counts of H, M, F and C in a text of letters (other characters ignored); by default `signals`.
    static SignalCounts signal_counts(const QString& letters);
    SignalCounts signal_counts() const { return signal_counts(signals); }
    // Legitimate requests recognised ("C") since the last wrong judgement, a false alarm ("F") or a
    // missed attack ("M"), within `signals`. Attacks spotted ("H") neither count nor end it.
    int legit_streak() const;
    // The stored daily score when it is today's, else -1.
    double today_daily_score() const;
    // One answer in today's entry of the journal: its decision letter ("" for none), the confidence level
    // (0 to 2) and the family of the item whose review it fed ("" for none).
    void note_in_journal(const QString& signal, int confidence, bool right, const QString& family);

private:
    struct ParsedFile;
    void apply(const ParsedFile& file);
    void keep_copy(const std::optional<QByteArray>& bytes);
    QString newer_copy_path() const;
    void set_aside(const QString& why);
    static QString unusual_save_file(const QFileInfo& info);
    void remove_stray_temporaries() const;
    bool write_file(QString* why) const;

    std::string foreign_;  // the sections of the file this build does not know, as TOML text
    QString backup_;       // set when the loaded file was damaged
    QString notice_;
    // What the writes learn about the file, not part of the record: a write may move the damaged file
    // aside, and records whether it succeeded.
    mutable bool backup_kept_ = false;  // the damaged file's copy is made
    mutable bool last_write_ok_ = true;
};

// ---- where the file lives -------------------------------------------------------------------------

inline constexpr char SAVE_FILE_NAME[] = "save.cfg";
// Names of earlier builds of the game whose data folders may hold a save, in the order tried.
inline const QStringList LEGACY_DIRS {QStringLiteral("Ombrelis !"), QStringLiteral("Ostravel")};

// The per-user data folder (QStandardPaths::AppDataLocation). Needs the application name set.
QString user_data_dir();
// save.cfg in that folder.
QString default_save_path(const QString& data_dir);

struct SavePaths {
    QString path;             // absolute path of the save file to use
    bool overridden = false;  // true when a valid --save= chose it (the legacy import is then off)
    bool own_bank = false;    // true when the record is that of an author's bank (the import is then off)
    int today_override = -1;  // from --today=N, only with a valid --save=; -1 otherwise
    QString rejected;         // why a --save= was refused, in French; "" when none was
    // The folder of every record of the session: the data folder, or the one a valid --save= names (the
    // folder of its file, or "FILE.d" beside a file named directly in the data folder), so that a test's
    // banks and settings never reach the player's own. Banks opened later keep their records there.
    QString folder;
    // The settings shared by every bank (save_data/bank_record.h): "settings.cfg" in `folder`.
    QString settings;
    // The record of the same bank under its path's key, when its identifier now keys it: carried over to
    // `path` once, when `path` holds none yet (carry_over_save). "" otherwise.
    QString carry_from;
};

// The save of a bank other than the shipped one, in data_dir, so that trying a bank never touches the
// player's own record: "banque-<name>-<hash>.cfg", where <name> is the bank's file name reduced to
// safe characters and <hash> a short hash of its absolute path, so that two banks of the same name in
// different folders keep two records.
QString bank_save_path(const QString& data_dir, const QString& bank_path);

// Reads the user command-line arguments (without the program name):
// - "--save=REL" chooses data_dir/REL when REL is relative, its first component begins with "test_",
//   it holds no "." or ".." component, and it does not resolve outside data_dir (symbolic links
//   included). Any other --save= is refused (said in `rejected`); of several valid ones the last wins.
// - "--today=N" (N a whole number >= 0) fixes the day, only together with a valid --save=, so a
//   real save never gets shifted dates. The last valid one wins.
// - `own_bank`, when not empty, is the path of an author's bank: without a valid --save= its record is
//   bank_id_save_path(data_dir, bank_id) when `bank_id` is a valid identifier (bank_record.h), with the
//   record under its path's key to carry over, and bank_save_path(data_dir, own_bank) otherwise.
// A refused --save= is said in `rejected`; the program writes it on the error output and stops.
SavePaths resolve_save_args(const QStringList& args, const QString& data_dir, const QString& own_bank = {},
                            const QString& bank_id = {});

// First-start import: when data_dir holds no save.cfg, copies unchanged the save.cfg of the first
// sibling folder of LEGACY_DIRS (same parent as data_dir) that has one. Returns the path copied from,
// or an empty text when nothing was copied. Does nothing on mobile and web builds.
QString import_legacy_save(const QString& data_dir);

}  // namespace korvane
