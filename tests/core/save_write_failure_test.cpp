// A save write that cannot happen reports why and loses nothing: the record in memory stays as it
// was, an earlier file stays whole, and the next write to a usable place holds everything.
#include "save_data/save_data.h"

#include "file_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <string_view>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// A path whose folder is a regular file: no write can go there, not even as root.
QString under_a_file(const QTemporaryDir& dir) {
    const QString blocker = dir.filePath(QStringLiteral("not_a_folder"));
    QFile f(blocker);
    if (f.open(QIODevice::WriteOnly)) f.write("x");
    return blocker + QStringLiteral("/save.cfg");
}

}  // namespace

TEST(SaveWriteFailure, SaysWhyAndKeepsTheRecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        QString path;
        const char* why_starts;
    };
    const Case cases[] = {
        {"no path", QString(), "aucun chemin de sauvegarde"},
        {"folder is a file", under_a_file(dir), "impossible de créer le dossier "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData s;
        s.path = c.path;
        s.best_score = 7.5;
        s.record(QStringLiteral("a_ignore"), true);
        const std::string before = s.save_text();
        QString why;
        EXPECT_FALSE(s.save_file(&why));
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.why_starts))) << why.toStdString();
        EXPECT_EQ(s.save_text(), before);
        if (!c.path.isEmpty()) { EXPECT_FALSE(QFileInfo::exists(c.path)); }
        EXPECT_FALSE(s.save_file()) << "the reason is optional";

        // The same record, written where it can be: whole.
        s.path =
            dir.filePath(QStringLiteral("%1.cfg").arg(QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_'))));
        why.clear();
        ASSERT_TRUE(s.save_file(&why));
        EXPECT_TRUE(why.isEmpty());
        SaveData back;
        back.path = s.path;
        ASSERT_TRUE(back.load_file());
        EXPECT_EQ(back.save_text(), before);
    }
}

// ---- a full disk -----------------------------------------------------------------------------------
// The disk fills while a save is written: here a limit on the size of any file this process writes
// (the kernel refuses the byte past it as it would on a full disk), set only for the write.

namespace {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the process
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_ {};
    void (*old_handler_)(int) = nullptr;
};

// Every file in the folder but the save and its damaged copy: what a failed write would leave behind.
QStringList others_in(const QTemporaryDir& dir) {
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("save.cfg"));
    names.removeAll(QStringLiteral("save.cfg.bad"));
    return names;
}

}  // namespace

TEST(SaveWriteFailure, AFullDiskLeavesTheOldSaveWholeAndSaysSo) {
    // Qt buffers 16 KiB before writing: a save under that size met the full disk only at the final
    // flush, after every write() had said yes.
    struct Case {
        const char* what;
        int entries;  // items in the history of the new record
        rlim_t room;  // bytes a file may reach
    };
    const Case cases[] = {
        {"under the write buffer", 40, 1024},
        {"over the write buffer", 600, 20 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SaveData s;
        s.path = dir.filePath(QStringLiteral("save.cfg"));
        s.best_score = 6.0;
        s.record(QStringLiteral("a_first"), true);
        ASSERT_TRUE(s.save_file());
        const QByteArray old_bytes = test::read_bytes(s.path);
        ASSERT_FALSE(old_bytes.isEmpty());

        for (int k = 0; k < c.entries; ++k) s.record(QStringLiteral("item_numero_%1").arg(k), k % 3 != 0);
        s.best_score = 9.0;
        const std::string wanted = s.save_text();
        ASSERT_GT(wanted.size(), c.room);
        if (std::string_view(c.what).starts_with("under")) {
            ASSERT_LT(wanted.size(), std::size_t {16 * 1024});
        } else {
            ASSERT_GT(wanted.size(), std::size_t {16 * 1024});
        }

        QString why;
        bool written = true;
        {
            const FileSizeLimit full(c.room);
            written = s.save_file(&why);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(s.last_write_ok());
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(test::read_bytes(s.path) == old_bytes) << "the old save is replaced only by a whole new one";
        EXPECT_TRUE(others_in(dir).isEmpty()) << others_in(dir).join(u' ').toStdString();
        EXPECT_EQ(s.save_text(), wanted) << "the record in memory is kept for the next try";

        // Room again: the next write holds everything.
        ASSERT_TRUE(s.save_file());
        SaveData back;
        back.path = s.path;
        ASSERT_TRUE(back.load_file());
        EXPECT_EQ(back.save_text(), wanted);
    }
}

TEST(SaveWriteFailure, ADamagedSaveIsNeverCopiedAsAnEmptyFileOnAFullDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("save.cfg"));
    QByteArray damaged("[stats]\nbest_score = 4.0\n");
    damaged += QByteArray(4096, '\x01');  // unreadable past its first statements
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(damaged), damaged.size());
    }
    SaveData s;
    s.path = path;
    {
        const FileSizeLimit full(512);
        s.load_file();
    }
    EXPECT_FALSE(QFileInfo::exists(s.backup_path())) << "no copy rather than an empty one";
    const QString notice = s.take_notice();
    EXPECT_TRUE(notice.contains(QStringLiteral("Aucune copie n’a pu en être faite"))) << notice.toStdString();
    EXPECT_TRUE(test::read_bytes(path) == damaged);
    EXPECT_TRUE(others_in(dir).isEmpty()) << others_in(dir).join(u' ').toStdString();

    // The first write moves the damaged file aside whole, then writes the record.
    ASSERT_TRUE(s.save_file());
    EXPECT_TRUE(test::read_bytes(s.backup_path()) == damaged);
}
