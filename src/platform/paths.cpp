#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvane::paths {

namespace {

constexpr int MARKER_LEVELS = 3;  // the program's folder and two above it
constexpr qint64 MARKER_MAX = 4096;

bool holds_bank(const QString& dir) { return QFileInfo(dir + QStringLiteral("/data/bank.json")).isFile(); }

// The folder named by the nearest build marker, or "".
QString marked_dir(const QString& app_dir) {
    QDir dir(app_dir);
    for (int level = 0; level < MARKER_LEVELS; ++level) {
        QFile marker(dir.filePath(QString::fromLatin1(DATA_MARKER)));
        if (marker.open(QIODevice::ReadOnly)) {
            const QString named = QString::fromUtf8(marker.read(MARKER_MAX)).trimmed();
            if (!named.isEmpty()) return QDir::cleanPath(named);
        }
        if (!dir.cdUp()) break;
    }
    return {};
}

}  // namespace

QStringList data_dir_candidates() {
    // KORVANE_DATA_DIR lets a packager or a test point at another copy of the data, and then only it.
    const QString env = qEnvironmentVariable("KORVANE_DATA_DIR");
    if (!env.isEmpty()) return {QDir::cleanPath(env)};
    const QString app = QCoreApplication::applicationDirPath();
    QStringList out = {
        QDir::cleanPath(app + QStringLiteral("/../share/korvane")),  // installed: bin/ next to share/korvane/
        QDir::cleanPath(app),                                        // data shipped beside the program
    };
    const QString marked = marked_dir(app);
    if (!marked.isEmpty()) out << marked;  // the checkout a build tree was made from
    return out;
}

QString app_data_dir() {
    const QStringList candidates = data_dir_candidates();
    for (const QString& dir : candidates)
        if (holds_bank(dir)) return dir;
    return candidates.front();
}

QString bank_path() { return app_data_dir() + QStringLiteral("/data/bank.json"); }

QString data_search_note() {
    const QStringList candidates = data_dir_candidates();
    for (const QString& dir : candidates)
        if (holds_bank(dir)) return {};
    return QStringLiteral(
               "Données du jeu (data/bank.json) cherchées dans : %1. "
               "KORVANE_DATA_DIR peut nommer le dossier qui les contient.")
        .arg(candidates.join(QStringLiteral(", ")));
}

bool is_shipped_bank(const QString& path) {
    const QString mine = QFileInfo(path).canonicalFilePath();
    return !mine.isEmpty() && mine == QFileInfo(bank_path()).canonicalFilePath();
}

}  // namespace korvane::paths
