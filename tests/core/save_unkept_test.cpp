// A save that reads whole but holds what the next write would not give back: a value of a type that
// does not convert (it takes its default), counts that contradict each other (brought within each
// other), or the keys of a later version of the game. The file is copied aside before any write and
// the player told, as for a damaged file.
#include "save_data/save_data.h"

#include "file_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using korvane::HistoryEntry;
using korvane::SaveData;

namespace {

std::string joined(const QStringList& l) { return l.join(QLatin1Char(' ')).toStdString(); }

// A whole file with every section, and one line of it replaced.
std::string file_with(const std::string& extra) { return "[meta]\nversion = 3\n[stats]\nbest_score = 6.5\n" + extra + "\n"; }

}  // namespace

// Each file reads whole; what it held that the record could not keep is named by its place, and the
// value the record took instead is checked. Values that convert, or are only out of range, are kept
// as before and name nothing.
TEST(SaveUnkept, WhatCannotBeKeptIsNamedByItsPlace) {
    using Check = std::function<bool(const SaveData&)>;
    const Check any = [](const SaveData&) { return true; };
    struct Case {
        std::string text;
        QStringList places;
        Check holds;
    };
    const std::vector<Case> cases = {
        {"[settings]\ntext_size = \"grand\"", {"settings.text_size"}, [](const SaveData& s) { return s.text_size == 0; }},
        {"[settings]\ntext_size = [1]", {"settings.text_size"}, any},
        {"[settings]\nmuted = { x = 1 }", {"settings.muted"}, [](const SaveData& s) { return !s.muted; }},
        {"[settings]\ntutorial_done = \"oui\"", {"settings.tutorial_done"}, any},
        {"[stats]\nbest_score = 1979-05-27", {"stats.best_score"}, [](const SaveData& s) { return s.best_score == 0.0; }},
        {"[stats]\nbest_score = nan", {"stats.best_score"}, any},
        {"[stats]\nsignals = [\"H\"]", {"stats.signals"}, [](const SaveData& s) { return s.signals.isEmpty(); }},
        {"[learning]\nrecent = { a = 1 }", {"learning.recent"}, any},
        {"[progress]\nlast_day = \"hier\"", {"progress.last_day"}, [](const SaveData& s) { return s.last_day == -1; }},
        {"stats = 3", {"stats"}, [](const SaveData& s) { return s.best_score == 0.0; }},
        {"[learning]\nhistory = \"x\"", {"learning.history"}, [](const SaveData& s) { return s.history.empty(); }},
        {"[learning]\nhistory = [\n  \"stray\",\n  { id = \"a\", seen = 1, ok = 1 },\n]",
         {"learning.history"},
         [](const SaveData& s) { return s.history.size() == 1; }},
        {"[learning]\nhistory = [\n  { id = \"a\", seen = \"deux\", ok = 0 },\n]", {"learning.history"}, any},
        {"[learning]\nconfusions = [\n  [\"a\", \"Jeu de rôle\"],\n  [\"b\"],\n]",
         {"learning.confusions"},
         [](const SaveData& s) { return s.confusions.size() == 1; }},
        {"[campaign]\nact_best = { \"1\" = 6.0, \"3\" = nan }",
         {"campaign.act_best"},
         [](const SaveData& s) { return s.act_best.size() == 1; }},
        {"[progress]\ndaily = { day = \"hier\", score = 4.0 }",
         {"progress.daily"},
         [](const SaveData& s) { return s.daily.day == -1; }},
        {"[progress]\nbadges = { \"legit10\" = 20000, \"calibre\" = \"un jour\" }",
         {"progress.badges"},
         [](const SaveData& s) { return s.badges.value(QStringLiteral("calibre")) == -1 && s.badges.size() == 2; }},
        {"[progress]\nbadges = \"tous\"", {"progress.badges"}, any},
        // Counts that contradict each other.
        {"[learning]\nsure_total = 14\nsure_ok = 900",
         {"learning.sure_ok"},
         [](const SaveData& s) { return s.sure_total == 14 && s.sure_ok == 14; }},
        {"[learning]\nsure_ok = 9",
         {"learning.sure_total"},  // a total never written is at least its right answers
         [](const SaveData& s) { return s.sure_total == 9 && s.sure_ok == 9; }},
        {"[learning]\nsure_total = \"beaucoup\"\nsure_ok = 5",
         {"learning.sure_total"},
         [](const SaveData& s) { return s.sure_total == 5 && s.sure_ok == 5; }},
        {"[learning]\nhistory = [\n  { id = \"a\", streak = 9, due = 1, seen = 3, ok = 7 },\n]",
         {"learning.history"},
         [](const SaveData& s) {
             return *s.history.find(QStringLiteral("a")) == HistoryEntry {3, 1, 3, 3};
         }},
        // Several places, each named once, in the order in which the game writes them.
        {"[settings]\nmuted = []\ntext_size = []\n[learning]\nsure_total = 1\nsure_ok = 2\nconfusions = 4",
         {"settings.muted", "settings.text_size", "learning.confusions", "learning.sure_ok"},
         any},
        // Kept as written, converted or clamped: nothing is named.
        {"[settings]\ntext_size = \"2\"", {}, [](const SaveData& s) { return s.text_size == 2; }},
        {"[settings]\ntext_size = 5", {}, [](const SaveData& s) { return s.text_size == 3; }},
        {"[stats]\nbest_score = 1e308", {}, any},
        {"[learning]\nsure_total = 14\nsure_ok = 14", {}, any},
        {"[learning]\nhistory = [\n  { id = \"a\", streak = 2, due = 1, seen = 5, ok = 4 },\n]", {}, any},
        {"[meta]\nversion = \"neuf\"", {}, any},
        {"", {}, any},
    };
    for (const Case& c : cases) {
        SaveData s;
        ASSERT_TRUE(s.load_text(c.text)) << c.text;
        EXPECT_EQ(s.unkept, c.places) << c.text << "\n  named: " << joined(s.unkept);
        EXPECT_TRUE(c.holds(s)) << c.text;
        // What the record holds now writes back whole, and keeps nothing back any more.
        SaveData again;
        ASSERT_TRUE(again.load_text(s.save_text())) << c.text;
        EXPECT_TRUE(again.unkept.isEmpty()) << c.text << "\n  named: " << joined(again.unkept);
    }
}

// A file that read whole with values that could not be kept is copied as a damaged file is, before any
// write, and the player is told where; the first write then replaces the file, the copy stays.
TEST(SaveUnkept, TheFileIsCopiedAsideBeforeAnyWriteAndThePlayerTold) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* said;  // the notice names these places
    };
    const std::vector<Case> cases = {
        {"a value of another type", QByteArray::fromStdString(file_with("[settings]\ntext_size = \"grand\"")),
         "(settings.text_size)"},
        {"contradicting counts", QByteArray::fromStdString(file_with("[learning]\nsure_total = 14\nsure_ok = 900")),
         "(learning.sure_ok)"},
        {"more places than are named",
         QByteArray::fromStdString(file_with("[settings]\nmuted = []\ntext_size = []\nreduce_motion = []\n"
                                             "tutorial_done = []\n[progress]\nlast_day = []")),
         "(settings.muted, settings.reduce_motion, settings.text_size et 2 autres)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        SaveData s;
        s.path = dir.filePath(QStringLiteral("save.cfg"));
        korvane::test::write_bytes(s.path, c.bytes);
        korvane::test::write_bytes(s.backup_path(), "an earlier copy");
        EXPECT_TRUE(s.load_file());  // read whole
        EXPECT_EQ(s.outcome, SaveData::LoadOutcome::read);
        EXPECT_EQ(s.best_score, 6.5);
        EXPECT_EQ(korvane::test::read_bytes(s.backup_path()), c.bytes);
        EXPECT_EQ(korvane::test::read_bytes(s.path), c.bytes);  // nothing written at start-up
        const QString notice = s.take_notice();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("Des valeurs de ta sauvegarde étaient illisibles ou se contredisaient")))
            << notice.toStdString();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.said))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("une copie du fichier est gardée à côté (save.cfg.bad)")))
            << notice.toStdString();
        EXPECT_TRUE(s.take_notice().isEmpty());
        ASSERT_TRUE(s.save_file());
        EXPECT_EQ(korvane::test::read_bytes(s.path).toStdString(), s.save_text());
        EXPECT_EQ(korvane::test::read_bytes(s.backup_path()), c.bytes);
        // The file the game wrote keeps nothing back: the next start copies nothing and says nothing.
        QFile::remove(s.backup_path());
        SaveData next;
        next.path = s.path;
        EXPECT_TRUE(next.load_file());
        EXPECT_TRUE(next.take_notice().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(next.backup_path()));
    }
}

// Without a copy, a file with values that could not be kept is never written over, as a damaged file.
TEST(SaveUnkept, WithoutACopyTheFileIsNotWrittenOver) {
    QTemporaryDir dir;
    SaveData s;
    s.path = dir.filePath(QStringLiteral("save.cfg"));
    const QByteArray bytes = QByteArray::fromStdString(file_with("[learning]\nsure_total = 2\nsure_ok = 3"));
    korvane::test::write_bytes(s.path, bytes);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("save.cfg.bad/inside")));  // neither a copy nor a move
    EXPECT_TRUE(s.load_file());
    EXPECT_TRUE(s.take_notice().contains(QStringLiteral("Aucune copie n’a pu en être faite")));
    EXPECT_FALSE(s.save_file());
    EXPECT_EQ(korvane::test::read_bytes(s.path), bytes);
}

// A file of a later version is read by the same rules, and copied whole as save.cfg.versionN before
// the game writes its own version over it; that copy is never replaced by the copy of a damaged file.
TEST(SaveUnkept, ASaveOfALaterVersionIsKeptAsideBeforeTheGameWritesItsOwn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("save.cfg"));
    const QString aside = dir.filePath(QStringLiteral("save.cfg.version4"));
    // A key this version does not know, which its next write would leave out.
    const QByteArray later = "[meta]\nversion = 4\n[stats]\nbest_score = 7.5\nstars = 12\n[learning]\nsure_total = 3\n";
    korvane::test::write_bytes(path, later);
    SaveData s;
    s.path = path;
    EXPECT_TRUE(s.load_file());
    EXPECT_EQ(s.file_version, 4);
    EXPECT_EQ(s.best_score, 7.5);
    EXPECT_EQ(s.sure_total, 3);
    EXPECT_EQ(korvane::test::read_bytes(aside), later);
    EXPECT_FALSE(QFileInfo::exists(s.backup_path()));
    const QString notice = s.take_notice();
    EXPECT_EQ(notice, QStringLiteral("Ta sauvegarde vient d’une version plus récente du jeu (format 4, alors que celle-ci "
                                     "lit le format 3) : ce qu’elle en comprend est repris, et une copie du fichier est "
                                     "gardée à côté (save.cfg.version4)."));
    ASSERT_TRUE(s.save_file());
    EXPECT_EQ(korvane::test::read_bytes(aside), later);
    SaveData mine;
    mine.path = path;
    EXPECT_TRUE(mine.load_file());
    EXPECT_EQ(mine.file_version, SaveData::VERSION);
    EXPECT_TRUE(mine.take_notice().isEmpty());

    // A damaged file of this version afterwards goes to the damaged copy; the later version's stays.
    korvane::test::write_bytes(path, "[stats]\nbest_score = 2.0\nnote = oops\n");
    SaveData damaged;
    damaged.path = path;
    EXPECT_FALSE(damaged.load_file());
    EXPECT_EQ(korvane::test::read_bytes(aside), later);
    EXPECT_TRUE(QFileInfo::exists(damaged.backup_path()));

    // Earlier versions and this one are this game's own: nothing to keep aside.
    for (const char* version : {"1", "2", "3"}) {
        QTemporaryDir own;
        SaveData s2;
        s2.path = own.filePath(QStringLiteral("save.cfg"));
        korvane::test::write_bytes(s2.path, QByteArray("[meta]\nversion = ") + version + "\n[stats]\nbest_score = 1.0\n");
        EXPECT_TRUE(s2.load_file()) << version;
        EXPECT_TRUE(s2.take_notice().isEmpty()) << version;
        EXPECT_EQ(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"save.cfg"}) << version;
    }
}

// When the later version's file cannot be copied, no write of this version replaces it.
TEST(SaveUnkept, ALaterVersionWithoutACopyIsNotWrittenOver) {
    QTemporaryDir dir;
    SaveData s;
    s.path = dir.filePath(QStringLiteral("save.cfg"));
    const QByteArray later = "[meta]\nversion = 7\n[stats]\nbest_score = 7.5\n";
    korvane::test::write_bytes(s.path, later);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("save.cfg.version7/inside")));
    EXPECT_TRUE(s.load_file());
    const QString notice = s.take_notice();
    EXPECT_TRUE(notice.contains(QStringLiteral("format 7"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("Aucune copie n’a pu en être faite"))) << notice.toStdString();
    EXPECT_FALSE(s.save_file());
    EXPECT_EQ(korvane::test::read_bytes(s.path), later);
}
