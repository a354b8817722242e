#include "save_data/whole_write.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace korvane {

bool write_whole_file(const QString& path, const QByteArray& bytes, QString* why) {
    auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    QSaveFile file(path);
    // Unbuffered, every write() reaches the system at once and its error is seen there: with Qt's write
    // buffer, a full disk would only show at the flush inside commit(), which renames the short file
    // over the old one all the same.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
    auto abandon = [&file, &fail](const QString& reason) {
        file.cancelWriting();
        return fail(reason);
    };
    if (file.write(bytes) != bytes.size()) return abandon(file.errorString());
    if (!file.flush()) return abandon(file.errorString());
#ifdef Q_OS_UNIX
    // Some file systems allocate space only when the data goes to disk: a full one says so here, and
    // commit() would not tell (it ignores what its own sync says).
    if (::fsync(file.handle()) != 0) return abandon(QString::fromLocal8Bit(strerror(errno)));
#endif
    if (!file.commit()) return fail(file.errorString());
    return true;
}

}  // namespace korvane
