// Start-up to the first frame shown, as a player waits for it: whole processes, from their launch to the
// first frame, for the game and for an empty Qt Quick window of the same size, alternated in one run so that
// both see the same machine. Prints the median and the 90th percentile of each and their ratio.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Milliseconds from the launch to the first frame, which the program reports on the same monotonic
// clock; what it does after that (closing the sound device, for instance) is not counted.
double run_once(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    const auto launched = std::chrono::steady_clock::now().time_since_epoch();
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1.0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("first-frame-ns ")) continue;
        const long long shown = line.mid(15).toLongLong();
        return (shown - std::chrono::duration_cast<std::chrono::nanoseconds>(launched).count()) / 1e6;
    }
    return -1.0;
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!env.contains(QStringLiteral("SDL_AUDIODRIVER"))) env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("KORVANE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    // A private data folder, so that the game's save of this run stays out of the player's.
    QTemporaryDir home;
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());

    std::vector<double> floor, game;
    for (int i = 0; i < runs; ++i) {
        const double e = run_once(QStringLiteral(KORVANE_EMPTY_WINDOW), {}, env);
        const double g = run_once(QStringLiteral(KORVANE_GAME), {QStringLiteral("--save=test_bench/save.cfg")}, env);
        if (e < 0 || g < 0) {
            out << "a program failed to start or to show its first frame\n";
            return 1;
        }
        floor.push_back(e);
        game.push_back(g);
    }
    const double fm = percentile(floor, 0.5), gm = percentile(game, 0.5);
    out << QStringLiteral("empty Qt Quick window: median %1 ms, p90 %2 ms\n")
               .arg(fm, 0, 'f', 1)
               .arg(percentile(floor, 0.9), 0, 'f', 1);
    out << QStringLiteral("Korvane:               median %1 ms, p90 %2 ms\n")
               .arg(gm, 0, 'f', 1)
               .arg(percentile(game, 0.9), 0, 'f', 1);
    out << QStringLiteral("ratio of the medians:  %1 (%2 runs each)\n").arg(gm / fm, 0, 'f', 2).arg(runs);
    return 0;
}
