// SDL2 and SDL2_mixer are opened when the game first calls them (platform/ui/sdl_library.cpp). Where one
// of them cannot be loaded the game must go on without what it gives, say once which library is missing,
// and crash on nothing; and it must not reach for either before its first frame. Each case is a process
// of its own whose library path puts, first, a file under the library's name that is no library.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr const char* SDL2 = "libSDL2-2.0.so.0";
constexpr const char* MIXER = "libSDL2_mixer-2.0.so.0";

struct Outcome {
    int code = -1;
    std::map<QString, QString> said;  // the probe's "what value" lines
    QString errors;
};

// Runs `program` with the library `broken` (none when null) made unloadable.
Outcome run(const char* program, const QStringList& args, const char* broken, QProcessEnvironment env) {
    QTemporaryDir dir;
    if (broken) {
        QFile f(dir.filePath(QString::fromLatin1(broken)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("not a library\n") > 0);
    }
    const QString path = env.value(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), path.isEmpty() ? dir.path() : dir.path() + u':' + path);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString::fromLocal8Bit(program), args);
    Outcome r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype space = line.indexOf(u' ');
        r.said[line.left(space)] = space < 0 ? QString() : line.mid(space + 1);
    }
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

}  // namespace

TEST(SdlLibrary, AnUnloadableLibraryTakesAwayOnlyWhatItGives) {
    struct Case {
        const char* broken;
        const char* sound;
        const char* joypad;
    };
    // The first row, with both libraries, shows that the probe sees sound and joypad where they exist.
    const Case cases[] = {
        {nullptr, "yes", "yes"},
        {MIXER, "no", "yes"},
        {SDL2, "no", "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken ? c.broken : "both libraries");
        const Outcome r = run(KORVANE_SDL_PROBE, {}, c.broken, QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(r.code, 0) << r.errors.toStdString();
        EXPECT_EQ(r.said.at(QStringLiteral("sdl-at-start")), u"no") << "linked, not opened at first use";
        EXPECT_EQ(r.said.at(QStringLiteral("sound")), QLatin1String(c.sound));
        EXPECT_EQ(r.said.at(QStringLiteral("joypad")), QLatin1String(c.joypad));
        if (!c.broken) {
            EXPECT_FALSE(r.errors.contains(u"ne peut pas être ouverte")) << r.errors.toStdString();
            continue;
        }
        // One line on stderr names the library, and SDL_GetError names it after the sound failed.
        EXPECT_EQ(r.errors.count(u"ne peut pas être ouverte"), 1) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.broken))) << r.errors.toStdString();
        EXPECT_TRUE(r.said.at(QStringLiteral("sound-error")).contains(QLatin1String(c.broken)))
            << r.said.at(QStringLiteral("sound-error")).toStdString();
    }
}

TEST(SdlLibrary, TheGameReachesForNeitherBeforeItsFirstFrame) {
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    // Ended at the first frame's swap, before the sounds and the joypad that wait for it.
    env.insert(QStringLiteral("KORVANE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("now"));
    const Outcome r = run(KORVANE_GAME, {}, SDL2, env);
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.said.count(QStringLiteral("first-frame-ns"))) << r.errors.toStdString();
    // Had anything called SDL before the first frame, the unloadable library would have been reported.
    EXPECT_FALSE(r.errors.contains(QLatin1String(SDL2))) << r.errors.toStdString();
}
