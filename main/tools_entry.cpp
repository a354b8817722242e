#include "main/tools_entry.h"

#include "tools/content_tools.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace korvane::entry {

void say(const QString& text) {
    QTextStream err(stderr);
    err << text << '\n';
}

std::optional<int> run_unless_window(const Options& options, int& argc, char** argv, Program program) {
    if (!options.error.isEmpty()) {
        say(options.error);
        return 2;
    }
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
    if (!options.windowless()) return std::nullopt;

    // The windowless tools get a core application of their own, and only they do: a QCoreApplication
    // made and destroyed before the QGuiApplication leaves Qt's accessibility bridge dead for the
    // game's window, so screen readers would find an empty application.
    QCoreApplication tools(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run_content_tool(options, out, err, program);
}

}  // namespace korvane::entry
