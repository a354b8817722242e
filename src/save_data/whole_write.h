// Replacing a file with new bytes so that it is either the old file or the whole new one, never less.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvane {

// Writes `bytes` into a temporary file beside `path`, checks that every byte reached the disk, and only
// then renames it over `path`. On any failure the temporary file is removed, `path` is left as it was,
// `why` (when given) says what went wrong, and false is returned.
bool write_whole_file(const QString& path, const QByteArray& bytes, QString* why = nullptr);

}  // namespace korvane
