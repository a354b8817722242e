// The journal of days played in the save: what an answer notes, how it is written and read back, and
// what a file without it or with odd values gives.
#include "save_data/save_data.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <ostream>
#include <string>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using korvane::JournalDay;
using korvane::SaveData;
using korvane::Tally;

constexpr int TODAY = 20460;

TEST(JournalSave, AnAnswerIsNotedOnTodaysEntry) {
    SaveData save;
    save.today_override = TODAY;
    save.note_in_journal(QStringLiteral("H"), 2, true, QStringLiteral("9"));
    save.note_in_journal(QStringLiteral("F"), 2, false, QStringLiteral("9"));
    save.note_in_journal(QString(), 0, true, QString());                           // no decision, no review
    save.note_in_journal(QStringLiteral("C"), 7, true, QStringLiteral("x/../1"));  // no such level or family
    save.today_override = TODAY + 1;
    save.note_in_journal(QStringLiteral("M"), 1, false, QStringLiteral("12"));

    ASSERT_EQ(save.journal.size(), 2u);
    const JournalDay& d = save.journal.at(TODAY);
    EXPECT_EQ(d.signals.H, 1);
    EXPECT_EQ(d.signals.F, 1);
    EXPECT_EQ(d.signals.C, 1);
    EXPECT_EQ(d.signals.M, 0);
    EXPECT_EQ(d.confidence[0], (Tally {1, 1}));
    EXPECT_EQ(d.confidence[1], (Tally {0, 0}));
    EXPECT_EQ(d.confidence[2], (Tally {1, 2}));
    EXPECT_EQ(d.families.keys(), QStringList {QStringLiteral("9")});
    EXPECT_EQ(d.families.value(QStringLiteral("9")), (Tally {1, 2}));
    EXPECT_EQ(save.journal.at(TODAY + 1).families.value(QStringLiteral("12")), (Tally {0, 1}));
}

TEST(JournalSave, WrittenAndReadBackWhole) {
    SaveData save;
    save.best_score = 7.5;
    save.today_override = TODAY;
    save.note_in_journal(QStringLiteral("H"), 2, true, QStringLiteral("9"));
    save.note_in_journal(QStringLiteral("C"), 0, false, QStringLiteral("20"));
    save.today_override = TODAY - 40;
    save.note_in_journal(QStringLiteral("M"), 1, false, QString());

    SaveData read;
    ASSERT_TRUE(read.load_text(save.save_text()));
    EXPECT_EQ(read.journal, save.journal);
    EXPECT_EQ(read.best_score, 7.5);
    EXPECT_EQ(read.save_text(), save.save_text());
}

TEST(JournalSave, AFileWithoutJournalLoadsTheRestAndAnEmptyJournal) {
    SaveData earlier;
    earlier.best_score = 6.0;
    earlier.last_day = TODAY;
    std::string text = earlier.save_text();
    text = text.substr(0, text.find("\n[journal]"));  // as the game wrote it before keeping a journal
    SaveData read;
    read.journal[3] = JournalDay {};  // loading replaces whatever was there
    ASSERT_TRUE(read.load_text(text));
    EXPECT_TRUE(read.journal.empty());
    EXPECT_EQ(read.best_score, 6.0);
    EXPECT_EQ(read.last_day, TODAY);
}

TEST(JournalSave, OddEntriesAreLeftOutOrKeptInRange) {
    const std::string text =
        "[journal]\n"
        "days = [\n"
        "  { day = 100, H = 2, M = -4, F = 1.9, C = \"3\", guess = [5, 2], fair = [1], sure = [1, 3],"
        " families = { \"9\" = [2, 1], \"../x\" = [1, 1], \"12\" = 4 } },\n"
        "  { day = 100, H = 50 },\n"
        "  { day = -1, H = 1 },\n"
        "  { day = \"101\", H = 1 },\n"
        "  { H = 1 },\n"
        "  7,\n"
        "  { day = 102 },\n"
        "]\n";
    SaveData read;
    ASSERT_TRUE(read.load_text(text));
    ASSERT_EQ(read.journal.size(), 2u);
    const JournalDay& d = read.journal.at(100);  // the first of a day written twice
    EXPECT_EQ(d.signals.H, 2);
    EXPECT_EQ(d.signals.M, 0);
    EXPECT_EQ(d.signals.F, 1);
    EXPECT_EQ(d.signals.C, 0);                   // a text is not a count
    EXPECT_EQ(d.confidence[0], (Tally {2, 2}));  // never more right answers than answers
    EXPECT_EQ(d.confidence[1], (Tally {0, 0}));
    EXPECT_EQ(d.confidence[2], (Tally {1, 3}));
    EXPECT_EQ(d.families.value(QStringLiteral("9")), (Tally {1, 1}));
    EXPECT_FALSE(d.families.contains(QStringLiteral("../x")));
    EXPECT_EQ(d.families.value(QStringLiteral("12")), (Tally {0, 0}));
    EXPECT_TRUE(read.journal.count(102));
}

// A save written by a later build, with a section this one does not know: the section comes back
// whole from every write, so going back to this build and forward again loses nothing of it.
TEST(JournalSave, ASectionOfALaterBuildIsKeptAsItWas) {
    SaveData first;
    first.best_score = 4.0;
    const std::string text = first.save_text() +
                             "\n[future]\nthing = 3\nnames = [\"a\", \"b\"]\nnested = { deep = { x = 1.5 } }\n"
                             "\n[other]\nflag = true\n";
    SaveData read;
    ASSERT_TRUE(read.load_text(text));
    read.best_score = 5.0;  // a change of this build's own
    const std::string written = read.save_text();
    const toml::table root = toml::parse(written);
    EXPECT_EQ(root["future"]["thing"].value<int>(), 3);
    EXPECT_EQ(root["future"]["names"][1].value<std::string>(), "b");
    EXPECT_EQ(root["future"]["nested"]["deep"]["x"].value<double>(), 1.5);
    EXPECT_EQ(root["other"]["flag"].value<bool>(), true);
    EXPECT_EQ(root["stats"]["best_score"].value<double>(), 5.0);
    // Read and written again, the file stays the same; a new record starts without them.
    SaveData again;
    ASSERT_TRUE(again.load_text(written));
    EXPECT_EQ(again.save_text(), written);
    again.reset();
    EXPECT_EQ(again.save_text().find("[future]"), std::string::npos);
}

}  // namespace
