// What a game left open costs: the game is started, left on its intro for a few seconds (the backdrop
// completes and the kit warms up), then its processor time is read from /proc over ten seconds, once with
// Qt Quick's software renderer and once with the hardware path. Prints the fraction of one core each used.
//
// The platform is the environment's: with DISPLAY set (a real X server, or Xvfb) it is the X11 one, which
// is where a software rasteriser makes the difference; otherwise offscreen.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <unistd.h>

namespace {

// User and system time of a process, in seconds, from /proc/PID/stat.
double cpu_seconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = f.readAll();
    // The command name may hold spaces: the fields are counted from its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double idle_cores(const QString& renderer, double seconds, QTextStream& out) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   env.contains(QStringLiteral("DISPLAY")) ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    if (!env.contains(QStringLiteral("SDL_AUDIODRIVER"))) env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.insert(QStringLiteral("KORVANE_RENDERER"), renderer);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    QProcess game;
    game.setProcessEnvironment(env);
    game.setStandardOutputFile(QProcess::nullDevice());
    game.setStandardErrorFile(QProcess::nullDevice());
    game.start(QStringLiteral(KORVANE_GAME), {QStringLiteral("--save=test_bench_idle/save.cfg")});
    if (!game.waitForStarted(10000)) return -1;
    QThread::msleep(3000);
    const double before = cpu_seconds(game.processId());
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    const double after = cpu_seconds(game.processId());
    game.kill();
    game.waitForFinished(5000);
    if (before < 0 || after < 0) return -1;
    const double cores = (after - before) / seconds;
    out << QStringLiteral("%1 renderer (%2): %3 of a core over %4 s\n")
               .arg(renderer, env.value(QStringLiteral("QT_QPA_PLATFORM")))
               .arg(cores, 0, 'f', 3)
               .arg(seconds, 0, 'f', 0);
    out.flush();
    return cores;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 10.0;
    for (const char* renderer : {"software", "hardware"})
        if (idle_cores(QString::fromLatin1(renderer), seconds, out) < 0) {
            out << renderer << ": the game did not start or could not be measured\n";
            return 1;
        }
    return 0;
}
