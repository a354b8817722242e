// A save path that holds something other than a save is never opened: a FIFO would keep the window from
// opening, /dev/zero would be read until the memory runs out, and a link out of the save's folder would
// have the game write where the player never chose. It is moved aside unread, the player is told, and
// the next write makes a regular file in its place.
#include "save_data/save_data.h"

#include "file_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;

namespace {

const QByteArray OTHER_SAVE = "[stats]\nbest_score = 8.0\n";

}  // namespace

TEST(SaveOddFiles, AnythingButARegularFileIsSetAsideUnreadAndReplacedByTheNextWrite) {
    struct Case {
        const char* what;
        std::function<void(const QString& path, const QString& outside)> make;
        const char* said;  // in the notice
    };
    const Case cases[] = {
        {"a FIFO", [](const QString& p, const QString&) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "pas un fichier ordinaire"},
        {"a link to /dev/zero",
         [](const QString& p, const QString&) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         "hors de son dossier"},
        {"a link to a save out of its folder",
         [](const QString& p, const QString& outside) { ASSERT_TRUE(QFile::link(outside, p)); }, "hors de son dossier"},
        {"a link to nothing",
         [](const QString& p, const QString& outside) { ASSERT_TRUE(QFile::link(outside + QStringLiteral(".none"), p)); },
         "qui n’existe pas"},
        {"a folder", [](const QString& p, const QString&) { ASSERT_TRUE(QDir().mkpath(p + QStringLiteral("/inside"))); },
         "un dossier"},
        {"a file far over a save's size",
         [](const QString& p, const QString&) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(SaveData::FILE_MAX + 1));  // sparse: nothing is really written
         },
         "bien plus qu’une sauvegarde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir elsewhere;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
        const QString outside = elsewhere.filePath(QStringLiteral("other.cfg"));
        test::write_bytes(outside, OTHER_SAVE);
        const QString path = dir.filePath(QStringLiteral("save.cfg"));
        c.make(path, outside);

        SaveData s;
        s.path = path;
        EXPECT_FALSE(s.load_file());
        EXPECT_EQ(s.outcome, SaveData::LoadOutcome::unreadable);
        EXPECT_EQ(s.best_score, 0.0) << "nothing was read";
        const QString notice = s.take_notice();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.said))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("save.cfg.bad"))) << notice.toStdString();
        const QFileInfo aside(s.backup_path());
        EXPECT_TRUE(aside.exists() || aside.isSymLink()) << "moved aside, not deleted";

        s.best_score = 5.0;
        ASSERT_TRUE(s.save_file());
        const QFileInfo now(path);
        EXPECT_TRUE(now.isFile() && !now.isSymLink());
        SaveData back;
        back.path = path;
        ASSERT_TRUE(back.load_file());
        EXPECT_EQ(back.best_score, 5.0);
        EXPECT_TRUE(test::read_bytes(outside) == OTHER_SAVE) << "what a link led to is never written";
    }
}

TEST(SaveOddFiles, ALinkWithinTheSavesFolderIsFollowed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("saves/real.cfg"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("saves"))));
    test::write_bytes(real, OTHER_SAVE);
    const QString path = dir.filePath(QStringLiteral("save.cfg"));
    ASSERT_TRUE(QFile::link(real, path));
    SaveData s;
    s.path = path;
    EXPECT_TRUE(s.load_file());
    EXPECT_EQ(s.best_score, 8.0);
    EXPECT_TRUE(s.take_notice().isEmpty());
}

TEST(SaveOddFiles, WhatCannotBeMovedAsideIsLeftAloneAndNeverWrittenOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("save.cfg"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A folder with a file in it stands where the FIFO would go.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("save.cfg.bad/inside"))));
    SaveData s;
    s.path = path;
    EXPECT_FALSE(s.load_file());
    EXPECT_TRUE(s.take_notice().contains(QStringLiteral("n’a pas pu être mise de côté")));
    QString why;
    EXPECT_FALSE(s.save_file(&why));
    EXPECT_FALSE(why.isEmpty());
    const QFileInfo still(path);
    EXPECT_FALSE(still.isFile()) << "the FIFO is still there, untouched";
    EXPECT_TRUE(still.exists());
}
