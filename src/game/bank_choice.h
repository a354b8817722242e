// Another bank, opened while the game runs: read the way `--bank` reads it, and given the record its
// identifier or its path keys, with the settings every bank shares. The window only hands over the
// path the player chose; nothing here draws.
#pragma once

#include "bank/bank.h"
#include "save_data/bank_record.h"
#include "save_data/save_data.h"

#include <memory>
#include <optional>

namespace korvane {

// The intro's name for a bank: its title, else its file's name; "" for the game's own bank.
QString bank_display_name(const Bank& bank, const QString& bank_path, bool shipped);

struct BankChoice {
    bool accepted = false;
    QString error;  // the loader's message when refused, in French
    Bank bank;
    QString name;  // bank_display_name
    BankRecordPath record;
};
// Reads the bank at `path`; accepted, its record is placed in `folder` (SavePaths::folder).
BankChoice choose_bank(const QString& path, const QString& folder);

// What the intro says of a refused bank: the loader's first line and at most `faults` of its lines, with
// how many it leaves out and the command that lists them all.
QString refusal_summary(const QString& error, const QString& path, int faults = 2);

// The record of a bank, ready to play: the record under its path carried over to its identifier's
// when it has none there yet, then read. The settings are `shared` when given (a bank opened during a
// session keeps the ones in use), else those of `settings`' file, else those the record holds.
std::unique_ptr<SaveData> open_record(const BankRecordPath& record, int today_override, SettingsFile& settings,
                                      const std::optional<SharedSettings>& shared = std::nullopt);

}  // namespace korvane
