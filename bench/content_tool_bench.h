// Timing one of the authors' commands (`--check`, `--audit`, …) as an author runs it: on a bank written
// to a file, its output kept in memory.
#pragma once

#include "tools/content_tools.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

namespace bench {

inline void time_content_tool(benchmark::State& state, const QString& tool, const QByteArray& bytes, const QString& file_name) {
    QTemporaryDir dir;
    const QString path = dir.filePath(file_name);
    {
        QFile f(path);
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("could not write the bank");
            return;
        }
    }
    int rc = -1;
    for (auto _ : state) {
        QString out_text;
        QString err_text;
        QTextStream out(&out_text);
        QTextStream err(&err_text);
        bool handled = false;
        rc = korvane::run_content_tool({tool, QStringLiteral("--bank=") + path}, out, err, handled);
        benchmark::DoNotOptimize(out_text);
    }
    if (rc != 0) state.SkipWithError("the tool refused the bank");
}

}  // namespace bench
