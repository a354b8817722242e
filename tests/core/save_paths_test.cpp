// Where the save lives: the --save= and --today= arguments, and the import from earlier builds' folders.
#include "save_data/save_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using korvane::resolve_save_args;
using korvane::SavePaths;

namespace {

bool write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A per-user data folder with a sibling folder outside it, and symbolic links from inside to both.
struct Folders {
    QTemporaryDir root;
    QString data;     // root/Korvane
    QString outside;  // root/elsewhere

    Folders() {
        data = root.filePath(QStringLiteral("Korvane"));
        outside = root.filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(data + QStringLiteral("/test_dir"));
        QDir().mkpath(data + QStringLiteral("/plain"));
        QDir().mkpath(outside);
        QFile::link(outside, data + QStringLiteral("/test_out"));
        QFile::link(data + QStringLiteral("/test_dir"), data + QStringLiteral("/test_in"));
        write_file(outside + QStringLiteral("/victim.cfg"), "x");
        QFile::link(outside + QStringLiteral("/victim.cfg"), data + QStringLiteral("/test_link.cfg"));
        QFile::link(outside + QStringLiteral("/nowhere.cfg"), data + QStringLiteral("/test_dangling.cfg"));
    }
};

}  // namespace

TEST(SavePaths, SaveOverrideAcceptsOnlyTestFilesInsideTheDataFolder) {
    Folders f;
    ASSERT_TRUE(f.root.isValid());
    const QString def = f.data + QStringLiteral("/save.cfg");
    struct Case {
        QString arg;
        QString path;  // relative to the data folder; empty: the default stays
    };
    const std::vector<Case> cases = {
        {"--save=test_a.cfg", "test_a.cfg"},
        {"--save=test_", "test_"},
        {"--save=test_dir/save.cfg", "test_dir/save.cfg"},
        {"--save=test_new/deeper/save.cfg", "test_new/deeper/save.cfg"},  // folders created on writing
        {"--save=test_in/save.cfg", "test_in/save.cfg"},                  // a link that stays inside
        {"--save=a_test.cfg", ""},
        {"--save=Test_a.cfg", ""},
        {"--save=plain/test_a.cfg", ""},  // "test_" must begin the first name
        {"--save=", ""},
        {"--save=/tmp/test_a.cfg", ""},
        {"--save=" + f.data + "/test_a.cfg", ""},  // absolute, even inside
        {"--save=test_dir/../../elsewhere/test_a.cfg", ""},
        {"--save=test_dir/../test_a.cfg", ""},  // any ".." is refused
        {"--save=./test_a.cfg", ""},
        {"--save=test_dir//save.cfg", ""},
        {"--save=test_dir/", ""},
        {"--save=test_out/save.cfg", ""},  // a link out of the folder
        {"--save=test_link.cfg", ""},      // a file link out of the folder
        {"--save=test_dangling.cfg", ""},  // a link to nothing: could point anywhere
        {"--save test_a.cfg", ""},
        {"-save=test_a.cfg", ""},
        {"--SAVE=test_a.cfg", ""},
    };
    for (const Case& c : cases) {
        const SavePaths p = resolve_save_args({c.arg}, f.data);
        EXPECT_EQ(p.overridden, !c.path.isEmpty()) << c.arg.toStdString();
        EXPECT_EQ(p.path, c.path.isEmpty() ? def : f.data + "/" + c.path) << c.arg.toStdString();
        EXPECT_EQ(p.today_override, -1) << c.arg.toStdString();
    }
}

TEST(SavePaths, DataFolderThatDoesNotExistYet) {
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("not/yet"));
    EXPECT_EQ(resolve_save_args({"--save=test_a.cfg"}, data).path, data + "/test_a.cfg");
    EXPECT_FALSE(resolve_save_args({"--save=test_a.cfg"}, QString()).overridden);
}

TEST(SavePaths, LastValidSaveWinsAndTodayNeedsOne) {
    Folders f;
    struct Case {
        QStringList args;
        QString path;  // relative; empty: the default
        int today;
    };
    const std::vector<Case> cases = {
        {{}, "", -1},
        {{"--today=20000"}, "", -1},  // never on the real save
        {{"--today=20000", "--save=../test_a.cfg"}, "", -1},
        {{"--today=20000", "--save=test_a.cfg"}, "test_a.cfg", 20000},
        {{"--save=test_a.cfg", "--today=20000"}, "test_a.cfg", 20000},
        {{"--save=test_a.cfg", "--today=0"}, "test_a.cfg", 0},
        {{"--save=test_a.cfg", "--today=-3"}, "test_a.cfg", -1},
        {{"--save=test_a.cfg", "--today=demain"}, "test_a.cfg", -1},
        {{"--save=test_a.cfg", "--today="}, "test_a.cfg", -1},
        {{"--save=test_a.cfg", "--today=5", "--today=x"}, "test_a.cfg", 5},
        {{"--save=test_a.cfg", "--today=5", "--today=6"}, "test_a.cfg", 6},
        {{"--save=test_a.cfg", "--save=test_b.cfg"}, "test_b.cfg", -1},
        {{"--save=test_a.cfg", "--save=/etc/test_b.cfg"}, "test_a.cfg", -1},
        {{"--touch", "--save=test_a.cfg", "--bank=x.json"}, "test_a.cfg", -1},
    };
    for (const Case& c : cases) {
        const SavePaths p = resolve_save_args(c.args, f.data);
        const QString what = c.args.join(' ');
        EXPECT_EQ(p.path, c.path.isEmpty() ? f.data + "/save.cfg" : f.data + "/" + c.path) << what.toStdString();
        EXPECT_EQ(p.overridden, !c.path.isEmpty()) << what.toStdString();
        EXPECT_EQ(p.today_override, c.today) << what.toStdString();
    }
}

#if !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS) && !defined(Q_OS_WASM)
TEST(SavePaths, LegacyImportCopiesTheFirstEarlierSaveOnlyWhenNoneExists) {
    struct Case {
        const char* name;
        bool own, first, second;  // which of save.cfg, "Ombrelis !" and "Ostravel" hold a save
        QByteArray result;        // what save.cfg holds afterwards; null: no file
    };
    const std::vector<Case> cases = {
        {"both legacy", false, true, true, "ombrelis"}, {"second only", false, false, true, "ostravel"},
        {"first only", false, true, false, "ombrelis"}, {"none", false, false, false, QByteArray()},
        {"own save exists", true, true, true, "own"},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("Korvane"));  // not created: the import makes it
        if (c.own) write_file(data + "/save.cfg", "own");
        if (c.first) write_file(root.filePath(QStringLiteral("Ombrelis !/save.cfg")), "ombrelis");
        if (c.second) write_file(root.filePath(QStringLiteral("Ostravel/save.cfg")), "ostravel");
        const QString from = korvane::import_legacy_save(data);
        EXPECT_EQ(QFileInfo::exists(data + "/save.cfg"), !c.result.isNull()) << c.name;
        EXPECT_EQ(read_file(data + "/save.cfg"), c.result) << c.name;
        EXPECT_EQ(from.isEmpty(), c.own || c.result.isNull()) << c.name;
        if (c.first) {
            // copied, not moved
            EXPECT_EQ(read_file(root.filePath(QStringLiteral("Ombrelis !/save.cfg"))), "ombrelis");
        }
    }
}

// A folder named save.cfg in an earlier build's place is not a save; the next name is tried.
TEST(SavePaths, LegacyImportSkipsWhatIsNotAFile) {
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("Korvane"));
    QDir().mkpath(root.filePath(QStringLiteral("Ombrelis !/save.cfg")));
    write_file(root.filePath(QStringLiteral("Ostravel/save.cfg")), "ostravel");
    EXPECT_EQ(korvane::import_legacy_save(data), root.filePath(QStringLiteral("Ostravel/save.cfg")));
    EXPECT_EQ(read_file(data + "/save.cfg"), "ostravel");
}
#endif
