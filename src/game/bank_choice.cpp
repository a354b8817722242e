#include "game/bank_choice.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace korvane {

QString bank_display_name(const Bank& bank, const QString& bank_path, bool shipped) {
    if (shipped) return {};
    return bank.meta.title.isEmpty() ? QFileInfo(bank_path).fileName() : bank.meta.title;
}

BankChoice choose_bank(const QString& path, const QString& folder) {
    BankChoice choice;
    choice.accepted = choice.bank.load_file(path);
    if (!choice.accepted) {
        choice.error = choice.bank.error_message();
        return choice;
    }
    const bool shipped = paths::is_shipped_bank(path);
    choice.name = bank_display_name(choice.bank, path, shipped);
    choice.record = bank_record_path(folder, path, choice.bank.meta.id, shipped);
    return choice;
}

QString refusal_summary(const QString& error, const QString& path, int faults) {
    QStringList lines = error.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return {};
    QStringList shown {lines.takeFirst()};
    shown += lines.mid(0, faults);
    const qsizetype rest = lines.size() - std::min<qsizetype>(faults, lines.size());
    if (rest > 0)
        shown << QStringLiteral("… et %1 autre(s) ligne(s) : « korvane --check --bank=\"%2\" » les donne toutes.")
                     .arg(rest)
                     .arg(path);
    return shown.join(QLatin1Char('\n'));
}

std::unique_ptr<SaveData> open_record(const BankRecordPath& record, int today_override, SettingsFile& settings,
                                      const std::optional<SharedSettings>& shared) {
    carry_over_save(record.carry_from, record.path);
    auto save = std::make_unique<SaveData>();
    save->path = record.path;
    save->today_override = today_override;
    save->load_file();
    const std::optional<SharedSettings> from_file = settings.load(SharedSettings::of(*save));
    if (shared) shared->apply_to(*save);
    else if (from_file) from_file->apply_to(*save);
    return save;
}

}  // namespace korvane
