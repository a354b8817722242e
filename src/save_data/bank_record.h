// The record of a bank and what every bank shares.
//
// A bank that writes an identifier in `meta.id` keeps its players' record under that identifier, so
// that a copy of the file in another folder, on another machine or under another name goes on with the
// same progress; a bank without one keeps the record named after its path (bank_save_path). The game's
// own bank always keeps `save.cfg`. When a bank gains an identifier, the record kept under its path is
// carried over once, and stays where it was.
//
// The player's preferences (sound, motion, text size, the review's daily size) are one set for every
// bank, in `settings.cfg` beside the records. Each record still holds them, as earlier builds wrote and
// read them: a player's first start with this build takes them from the record it opens, and from then
// on the settings file is the one that counts.
#pragma once

#include "save_data/save_data.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// An identifier becomes part of a file name: short, and of characters no file system reads as
// anything but a name.
inline constexpr qsizetype BANK_ID_MAX = 40;
// Why `id` cannot name a bank's record, in French, or "" when it can: 1 to BANK_ID_MAX characters among
// a–z, 0–9, « - » and « _ », the first a letter or a digit.
QString bank_id_fault(const QString& id);
// An identifier made from `text` (lower case, accents dropped, any other character a « - »), to suggest
// in a message; "" when nothing of it is left.
QString bank_id_suggestion(const QString& text);
// "banque.<id>.cfg" in `folder` (no record keyed by a path starts so); "" when `id` is not valid.
QString bank_id_save_path(const QString& folder, const QString& id);

// Where the record of a bank lives in `folder`, and the record under its path to carry over from.
struct BankRecordPath {
    QString path;
    QString carry_from;  // "" unless the identifier keys the record
};
// The game's own bank (`shipped`): save.cfg. A valid `id`: bank_id_save_path, carrying over from
// bank_save_path. Otherwise bank_save_path.
BankRecordPath bank_record_path(const QString& folder, const QString& bank_path, const QString& id, bool shipped);

// Copies the record at `from` to `to`, whole and atomically, when nothing is at `to` yet (no file, no
// link) and `from` is a regular file, not a link, of at most SaveData::FILE_MAX bytes. `from` is left as
// it was. True when the copy was made.
bool carry_over_save(const QString& from, const QString& to);

// The preferences shared by every bank.
struct SharedSettings {
    bool muted = false;
    bool reduce_motion = false;
    int text_size = 0;                          // 0..SaveData::TEXT_SIZE_MAX
    int review_daily = SaveData::REVIEW_DAILY;  // 1..SaveData::REVIEW_DAILY_MAX

    static SharedSettings of(const SaveData& save);
    void apply_to(SaveData& save) const;
    bool operator==(const SharedSettings&) const = default;
};

// The settings file. Nothing here writes on its own; `write` writes only what differs from the file.
class SettingsFile {
public:
    static constexpr int VERSION = 1;
    static constexpr qint64 FILE_MAX = 64 * 1024;
    QString path;

    // The settings the file holds, each key it lacks or cannot read taking its value in `fallback`;
    // nothing when there is no file (or `path` is empty). A file that is not a regular one within
    // FILE_MAX, or that does not parse, gives nothing either: a damaged one is copied to `path`.bad
    // first, and when no copy can be made no write replaces it.
    std::optional<SharedSettings> load(const SharedSettings& fallback);
    // Writes `settings` whole (write_whole_file) unless the file already holds exactly them. False when
    // the write failed or was withheld, with the reason in `why`.
    bool write(const SharedSettings& settings, QString* why = nullptr);

    static std::string text_of(const SharedSettings& settings);
    static std::optional<SharedSettings> parse(std::string_view text, const SharedSettings& fallback);

private:
    std::optional<SharedSettings> on_disk_;  // what the file holds, as last read or written
    bool withheld_ = false;                  // a damaged file that could not be copied aside
};

}  // namespace korvane
