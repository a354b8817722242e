#include "save_data/bank_record.h"

#include "save_data/whole_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <toml++/toml.h>

#include <algorithm>

namespace korvane {

namespace {

bool id_char(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'; }

// A path that holds something: a file, a folder, or a link, even one that leads nowhere.
bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

QString bank_id_fault(const QString& id) {
    if (id.isEmpty()) return QStringLiteral("identifiant vide");
    if (id.size() > BANK_ID_MAX) return QStringLiteral("%1 caractères, au plus %2").arg(id.size()).arg(BANK_ID_MAX);
    if (!std::all_of(id.begin(), id.end(), id_char))
        return QStringLiteral("seuls les lettres minuscules sans accent, les chiffres, « - » et « _ » sont permis");
    if (id.front() == u'-' || id.front() == u'_') return QStringLiteral("le premier caractère est une lettre ou un chiffre");
    return {};
}

QString bank_id_suggestion(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;  // the accent that decomposition set apart
        const QChar low = c.toLower();
        if (id_char(low) && low != u'-') out += low;
        else if (!out.isEmpty() && !out.endsWith(u'-')) out += u'-';
    }
    while (!out.isEmpty() && (out.front() == u'_' || out.front() == u'-')) out.remove(0, 1);
    out.truncate(BANK_ID_MAX);
    while (out.endsWith(u'-')) out.chop(1);
    return out;
}

QString bank_id_save_path(const QString& folder, const QString& id) {
    if (folder.isEmpty() || !bank_id_fault(id).isEmpty()) return {};
    return QDir(folder).filePath(QStringLiteral("banque.%1.cfg").arg(id));
}

BankRecordPath bank_record_path(const QString& folder, const QString& bank_path, const QString& id, bool shipped) {
    if (shipped) return {default_save_path(folder), {}};
    const QString keyed = bank_id_save_path(folder, id);
    if (!keyed.isEmpty()) return {keyed, bank_save_path(folder, bank_path)};
    return {bank_save_path(folder, bank_path), {}};
}

bool carry_over_save(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || taken(to)) return false;
    const QFileInfo source(from);
    if (source.isSymLink() || !source.isFile() || source.size() > SaveData::FILE_MAX) return false;
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(SaveData::FILE_MAX + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > SaveData::FILE_MAX) return false;
    if (!QDir().mkpath(QFileInfo(to).absolutePath())) return false;
    return write_whole_file(to, bytes);
}

// ---- the shared settings ---------------------------------------------------------------------------

SharedSettings SharedSettings::of(const SaveData& save) {
    return {save.muted, save.reduce_motion, std::clamp(save.text_size, 0, SaveData::TEXT_SIZE_MAX),
            std::clamp(save.review_daily, 1, SaveData::REVIEW_DAILY_MAX)};
}

void SharedSettings::apply_to(SaveData& save) const {
    save.muted = muted;
    save.reduce_motion = reduce_motion;
    save.text_size = text_size;
    save.review_daily = review_daily;
}

std::string SettingsFile::text_of(const SharedSettings& s) {
    auto flag = [](bool on) { return on ? "true" : "false"; };
    std::string out = "# Les réglages du joueur, les mêmes pour toutes les banques.\n";
    out += "[meta]\nversion = " + std::to_string(VERSION) + "\n\n[settings]\n";
    out += std::string("muted = ") + flag(s.muted) + "\n";
    out += std::string("reduce_motion = ") + flag(s.reduce_motion) + "\n";
    out += "text_size = " + std::to_string(s.text_size) + "\n";
    out += "review_daily = " + std::to_string(s.review_daily) + "\n";
    return out;
}

std::optional<SharedSettings> SettingsFile::parse(std::string_view text, const SharedSettings& fallback) {
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const std::exception&) { return std::nullopt; }
    SharedSettings s = fallback;
    const toml::table* t = root["settings"].as_table();
    if (!t) return s;
    auto flag = [t](const char* key, bool def) {
        const toml::node* n = t->get(key);
        if (!n) return def;
        if (const auto* b = n->as_boolean()) return b->get();
        if (const auto* i = n->as_integer()) return i->get() != 0;
        return def;
    };
    auto whole = [t](const char* key, int def, int lo, int hi) {
        const toml::node* n = t->get(key);
        const auto* i = n ? n->as_integer() : nullptr;
        return i ? static_cast<int>(std::clamp<std::int64_t>(i->get(), lo, hi)) : def;
    };
    s.muted = flag("muted", s.muted);
    s.reduce_motion = flag("reduce_motion", s.reduce_motion);
    s.text_size = whole("text_size", s.text_size, 0, SaveData::TEXT_SIZE_MAX);
    s.review_daily = whole("review_daily", s.review_daily, 1, SaveData::REVIEW_DAILY_MAX);
    return s;
}

std::optional<SharedSettings> SettingsFile::load(const SharedSettings& fallback) {
    on_disk_.reset();
    withheld_ = false;
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    if (!taken(path)) return std::nullopt;
    // A FIFO would block the start, a device be read without end: only a plain file is read.
    if (!info.isFile() || info.size() > FILE_MAX) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(FILE_MAX + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > FILE_MAX) return std::nullopt;
    std::optional<SharedSettings> read =
        parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), fallback);
    if (!read) {
        // Kept before anything replaces it; should the copy fail, nothing replaces it.
        withheld_ = !write_whole_file(path + QStringLiteral(".bad"), bytes);
        return std::nullopt;
    }
    if (text_of(*read) == bytes.toStdString()) on_disk_ = read;
    return read;
}

bool SettingsFile::write(const SharedSettings& settings, QString* why) {
    if (on_disk_ && *on_disk_ == settings) return true;
    auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.isEmpty()) return fail(QStringLiteral("aucun chemin de réglages"));
    if (withheld_) return fail(QStringLiteral("le fichier des réglages abîmé n’a pas pu être copié à côté : il reste tel quel"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("impossible de créer le dossier de %1").arg(path));
    if (!write_whole_file(path, QByteArray::fromStdString(text_of(settings)), why)) return false;
    on_disk_ = settings;
    return true;
}

}  // namespace korvane
