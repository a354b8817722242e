// Where the save file lives: the per-user data folder, the test override of the command line and the
// one-time import from the folders of earlier builds.
#include "save_data/save_data.h"

#include "platform/random.h"
#include "save_data/bank_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvane {

namespace {

// The canonical form of a path that may not exist yet: the canonical path of its nearest existing
// ancestor followed by the rest of its components. Empty when a component is a dangling symbolic link,
// whose target could be anywhere.
QString resolved(const QString& path) {
    QString current = QDir::cleanPath(path);
    QStringList tail;
    for (;;) {
        const QFileInfo info(current);
        if (info.exists()) {
            QString out = info.canonicalFilePath();
            for (const QString& name : tail) out += QLatin1Char('/') + name;
            return out;
        }
        if (info.isSymLink()) return {};
        const QString parent = info.path();
        if (parent == current || info.fileName().isEmpty()) return {};
        tail.prepend(info.fileName());
        current = parent;
    }
}

// data_dir/rel when rel names a file inside data_dir whose first component begins with "test_".
QString override_path(const QString& value, const QString& data_dir) {
    const QString rel = QDir::fromNativeSeparators(value);
    if (rel.isEmpty() || data_dir.isEmpty() || QDir::isAbsolutePath(rel)) return {};
#ifdef Q_OS_WIN
    if (rel.contains(QLatin1Char(':'))) return {};  // drive-relative forms such as "C:test_x"
#endif
    const QStringList parts = rel.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..") return {};
    if (!parts.first().startsWith(u"test_")) return {};

    QString candidate = QDir::cleanPath(data_dir + QLatin1Char('/') + rel);
    // Compare where both really lead, so that a symbolic link inside the folder cannot point out of it.
    const QString root = resolved(data_dir);
    const QString target = resolved(candidate);
    if (root.isEmpty() || target.isEmpty()) return {};
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!target.startsWith(prefix) || target.size() == prefix.size()) return {};
    return candidate;
}

}  // namespace

QString user_data_dir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString default_save_path(const QString& data_dir) { return QDir(data_dir).filePath(QString::fromLatin1(SAVE_FILE_NAME)); }

QString bank_save_path(const QString& data_dir, const QString& bank_path) {
    const QFileInfo info(bank_path);
    QString name;
    for (const QChar c : info.completeBaseName()) {
        const bool safe =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (name.size() < 40) name += safe ? c : QChar(u'_');
    }
    if (name.isEmpty()) name = QStringLiteral("banque");
    const QString absolute = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QString hash = QString::number(Random::hash_text(absolute) & 0xFFFFFFFFu, 16).rightJustified(8, u'0');
    return QDir(data_dir).filePath(QStringLiteral("banque-%1-%2.cfg").arg(name, hash));
}

SavePaths resolve_save_args(const QStringList& args, const QString& data_dir, const QString& own_bank, const QString& bank_id) {
    static const QString SAVE = QStringLiteral("--save=");
    static const QString TODAY = QStringLiteral("--today=");
    SavePaths result;
    result.path = default_save_path(data_dir);
    int today = -1;
    for (const QString& arg : args) {
        if (arg.startsWith(SAVE)) {
            const QString value = arg.mid(SAVE.size());
            const QString path = override_path(value, data_dir);
            if (!path.isEmpty()) {
                result.path = path;
                result.overridden = true;
                // A file named directly in the data folder has a folder of its own beside it, which
                // begins with test_ as well.
                const bool nested = QDir::fromNativeSeparators(value).contains(QLatin1Char('/'));
                result.folder = nested ? QFileInfo(path).absolutePath() : path + QStringLiteral(".d");
            } else {
                result.rejected = QStringLiteral(
                                      "Option --save refusée : « %1 » (attendu : un chemin relatif au dossier "
                                      "des données, commençant par test_, sans . ni ..).")
                                      .arg(value);
            }
        } else if (arg.startsWith(TODAY)) {
            bool ok = false;
            const int day = arg.mid(TODAY.size()).toInt(&ok);
            if (ok && day >= 0 && day <= SaveData::DAY_MAX) today = day;
        }
    }
    if (!result.overridden) {
        result.folder = data_dir;
        if (!own_bank.isEmpty() && !data_dir.isEmpty()) {
            const BankRecordPath record = bank_record_path(data_dir, own_bank, bank_id, false);
            result.path = record.path;
            result.carry_from = record.carry_from;
            result.own_bank = true;
        }
    }
    if (!result.folder.isEmpty()) result.settings = QDir(result.folder).filePath(QStringLiteral("settings.cfg"));
    if (result.overridden) result.today_override = today;
    return result;
}

QString import_legacy_save(const QString& data_dir) {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS) || defined(Q_OS_WASM)
    Q_UNUSED(data_dir);
    return {};
#else
    if (data_dir.isEmpty()) return {};
    const QString target = default_save_path(data_dir);
    if (QFileInfo::exists(target)) return {};
    // Each application name has its own folder, side by side under the same parent.
    const QDir parent = QFileInfo(QDir::cleanPath(data_dir)).dir();
    for (const QString& name : LEGACY_DIRS) {
        const QString source = parent.filePath(name + QLatin1Char('/') + QString::fromLatin1(SAVE_FILE_NAME));
        if (!QFileInfo(source).isFile()) continue;
        // The first that exists is the one: a failed copy leaves no save, and loading gives the defaults.
        QDir().mkpath(data_dir);
        return QFile::copy(source, target) ? source : QString();
    }
    return {};
#endif
}

}  // namespace korvane
