// The save file: what is written, how it reads back, and what a damaged or foreign file gives.
#include "save_data/save_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using korvane::Confusion;
using korvane::HistoryEntry;
using korvane::SaveData;

namespace {

const QString FIXTURES = QStringLiteral(KORVANE_FIXTURES "/saves/");

// A record with every field away from its default, and texts that need escaping.
SaveData full_record() {
    SaveData s;
    s.best_score = 9.5;
    s.signals = QStringLiteral("HMFCCH");
    s.muted = true;
    s.reduce_motion = true;
    // The largest step: an earlier game, which read 0 to 2 and clamped the rest, reads it as its own largest.
    s.text_size = 3;
    s.tutorial_done = true;
    // Not in sorted order: the order of first record must survive.
    s.history.insert(QStringLiteral("zeta"), {3, 20021, 4, 3, false});
    s.history.insert(QStringLiteral("alpha \"cité\" \\ ü"), {0, 20001, 2, 1});
    s.history.insert(QStringLiteral("mu.nu = [x]"), {1, 19999, 1, 1});
    s.confusions = {{QStringLiteral("zeta"), QStringLiteral("Jeu de rôle « DAN »")},
                    {QStringLiteral("mu"), QStringLiteral("ligne 1\nligne 2\t\x01 fin")}};
    s.recent = QStringLiteral("1101");
    s.sure_total = 12;
    s.sure_ok = 11;
    s.act_best = {{QStringLiteral("1"), 6.0}, {QStringLiteral("2"), 5.5}, {QStringLiteral("3"), 0.1 + 0.2}};
    s.daily = {20002, 0.0};
    s.badges = {{QStringLiteral("legit10"), 20000}, {QStringLiteral("revision"), 20002}};
    s.last_day = 20002;
    return s;
}

// Every value of one record, side by side with its name, so that a difference names the field.
void expect_same_record(const SaveData& a, const SaveData& b) {
    EXPECT_EQ(a.best_score, b.best_score);
    EXPECT_EQ(a.signals, b.signals);
    EXPECT_EQ(a.muted, b.muted);
    EXPECT_EQ(a.reduce_motion, b.reduce_motion);
    EXPECT_EQ(a.text_size, b.text_size);
    EXPECT_EQ(a.tutorial_done, b.tutorial_done);
    EXPECT_EQ(a.history.keys(), b.history.keys());
    EXPECT_EQ(a.history.values(), b.history.values());
    EXPECT_EQ(a.confusions, b.confusions);
    EXPECT_EQ(a.recent, b.recent);
    EXPECT_EQ(a.sure_total, b.sure_total);
    EXPECT_EQ(a.sure_ok, b.sure_ok);
    EXPECT_EQ(a.act_best, b.act_best);
    EXPECT_EQ(a.daily, b.daily);
    EXPECT_EQ(a.badges, b.badges);
    EXPECT_EQ(a.last_day, b.last_day);
}

struct KeyType {
    const char* section;
    const char* key;
    toml::node_type type;
};

// Every key of the file with the type it is written with.
const std::vector<KeyType> EVERY_KEY = {
    {"meta", "version", toml::node_type::integer},           {"stats", "best_score", toml::node_type::floating_point},
    {"stats", "signals", toml::node_type::string},           {"settings", "muted", toml::node_type::boolean},
    {"settings", "reduce_motion", toml::node_type::boolean}, {"settings", "text_size", toml::node_type::integer},
    {"settings", "tutorial_done", toml::node_type::boolean}, {"learning", "history", toml::node_type::array},
    {"learning", "confusions", toml::node_type::array},      {"learning", "recent", toml::node_type::string},
    {"learning", "sure_total", toml::node_type::integer},    {"learning", "sure_ok", toml::node_type::integer},
    {"campaign", "act_best", toml::node_type::table},        {"progress", "daily", toml::node_type::table},
    {"progress", "badges", toml::node_type::table},          {"progress", "last_day", toml::node_type::integer},
};

std::string read_all(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

}  // namespace

TEST(SaveFile, EveryKeyIsWrittenWithItsTypeDefaultsIncluded) {
    QTemporaryDir dir;
    for (const bool full : {false, true}) {
        SaveData s = full ? full_record() : SaveData {};
        s.path = dir.filePath(QStringLiteral("save.cfg"));
        ASSERT_TRUE(s.save_file());
        const toml::table root = toml::parse(read_all(s.path));
        for (const KeyType& k : EVERY_KEY) {
            const toml::node* n = root[k.section][k.key].node();
            ASSERT_NE(n, nullptr) << k.section << "." << k.key << (full ? " (full)" : " (defaults)");
            EXPECT_EQ(n->type(), k.type) << k.section << "." << k.key;
        }
        EXPECT_EQ(root["meta"]["version"].value<int>(), SaveData::VERSION);
        if (full) {
            const toml::table* a = root["campaign"]["act_best"].as_table();
            ASSERT_NE(a, nullptr);
            for (const auto& [key, value] : *a) EXPECT_TRUE(value.is_floating_point()) << key.str();  // 6.0, not 6
            EXPECT_TRUE(root["progress"]["daily"]["score"].is_floating_point());
        }
    }
}

TEST(SaveFile, RoundTripKeepsEveryValueAndTheHistoryOrder) {
    QTemporaryDir dir;
    const SaveData written = [&] {
        SaveData s = full_record();
        s.path = dir.filePath(QStringLiteral("save.cfg"));
        return s;
    }();
    ASSERT_TRUE(written.save_file());
    SaveData read;
    read.path = written.path;
    ASSERT_TRUE(read.load_file());
    expect_same_record(read, written);
    EXPECT_EQ(read.history.keys().front(), QStringLiteral("zeta"));
    // Writing what was read gives the same file again.
    EXPECT_EQ(read.save_text(), written.save_text());
}

// Whether the review looks after an item is a key of its own: an entry of an earlier build, which has
// none, was in the review, and an entry out of it keeps every other key as an earlier build reads it.
TEST(SaveFile, AnEntryOutOfTheReviewChangesNoOtherKey) {
    SaveData earlier;
    ASSERT_TRUE(earlier.load_text("[learning]\nhistory = [\n  { id = \"a\", streak = 1, due = 20003, seen = 1, ok = 1 },\n]\n"));
    EXPECT_EQ(*earlier.history.find(QStringLiteral("a")), (HistoryEntry {1, 20003, 1, 1, true}));
    EXPECT_TRUE(earlier.unkept.isEmpty());

    SaveData s;
    s.history.insert(QStringLiteral("a"), {1, 20003, 1, 1, false});
    const toml::table root = toml::parse(s.save_text());
    const toml::table* entry = root["learning"]["history"][0].as_table();
    ASSERT_NE(entry, nullptr);
    const std::map<std::string, int> numbers = {{"streak", 1}, {"due", 20003}, {"seen", 1}, {"ok", 1}};
    for (const auto& [key, value] : numbers) EXPECT_EQ((*entry)[key].value<int>(), value) << key;
    EXPECT_EQ((*entry)["in_review"].value<bool>(), false);
}

// Odd reals are written so that they read back exactly; loading then keeps a score within 0 to 10.
TEST(SaveFile, RealsReadBackExactly) {
    for (const double v : {0.0, -0.5, 0.1 + 0.2, 1e-300, 1.7976931348623157e308, 10.0, 123456789.0}) {
        SaveData s;
        s.best_score = v;
        const toml::table parsed = toml::parse(s.save_text());
        EXPECT_EQ(parsed["stats"]["best_score"].value<double>(), v);
        SaveData r;
        ASSERT_TRUE(r.load_text(s.save_text()));
        EXPECT_EQ(r.best_score, std::clamp(v, 0.0, SaveData::SCORE_MAX));
    }
}

TEST(SaveFile, EachWriteReplacesTheWholeFile) {
    QTemporaryDir dir;
    SaveData s = full_record();
    s.path = dir.filePath(QStringLiteral("sub/folder/save.cfg"));  // the folder is created
    ASSERT_TRUE(s.save_file());
    for (int i = 0; i < 3; ++i) {
        s.muted = !s.muted;
        s.history.clear();  // a shorter text than before: no tail of the old file may remain
        ASSERT_TRUE(s.save_file());
        EXPECT_EQ(read_all(s.path), s.save_text());
    }
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub/folder"))).entryList(QDir::Files), QStringList {"save.cfg"});
}

TEST(SaveFile, FailedWriteIsSilentAndKeepsTheValues) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SaveData s = full_record();
    s.path = dir.filePath(QStringLiteral("file/save.cfg"));  // a regular file stands where the folder should
    const std::string before = s.save_text();
    EXPECT_FALSE(s.save_file());
    EXPECT_EQ(s.save_text(), before);
    s.path.clear();
    EXPECT_FALSE(s.save_file());
}

// Unreadable or malformed files change nothing; an empty file is a valid file with no keys.
TEST(SaveFile, MissingOrMalformedFilesLeaveTheValues) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;  // written to the file; null: no file at all
    };
    // Files damaged in part keep what reads: DamagedFileKeepsEveryStatementThatReads.
    const std::vector<Case> cases = {
        {"no file", QByteArray()},
        {"invalid UTF-8", "[stats]\nsignals = \"\xC3\x28\"\n"},
        {"binary", QByteArray("\x00\x01\x02\xFF\xFE", 5)},
        {"other syntax", "{\"stats\": {\"best_score\": 3}}"},
        {"bare value", "best_score 7\n"},
    };
    for (const Case& c : cases) {
        SaveData s = full_record();
        const std::string before = s.save_text();
        s.path = dir.filePath(QStringLiteral("absent.cfg"));
        if (!c.bytes.isNull()) {
            s.path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".cfg"));
            QFile f(s.path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        EXPECT_FALSE(s.load_file()) << c.name;
        EXPECT_EQ(s.save_text(), before) << c.name;
    }
    SaveData s = full_record();
    EXPECT_TRUE(s.load_text(""));
    EXPECT_EQ(s.save_text(), SaveData {}.save_text());  // every key absent: every default
    s.path = dir.path();                                // a folder cannot be read as a file
    EXPECT_FALSE(s.load_file());
}

TEST(SaveFile, FileWithoutLearningSectionLoadsTheRest) {
    SaveData s;
    s.path = FIXTURES + QStringLiteral("no_learning.cfg");
    ASSERT_TRUE(s.load_file());
    EXPECT_EQ(s.best_score, 8.5);
    EXPECT_EQ(s.signals, QStringLiteral("HHMC"));
    EXPECT_TRUE(s.muted);
    EXPECT_EQ(s.text_size, 1);
    EXPECT_TRUE(s.tutorial_done);
    EXPECT_EQ(s.act_best.value(QStringLiteral("2")), 4.5);
    EXPECT_EQ(s.daily, (korvane::DailyRecord {20001, 5.5}));
    EXPECT_EQ(s.badges.value(QStringLiteral("revision")), 20000);
    EXPECT_EQ(s.last_day, 20001);
    EXPECT_TRUE(s.history.empty());
    EXPECT_TRUE(s.confusions.empty());
    EXPECT_TRUE(s.recent.isEmpty());
    EXPECT_EQ(s.sure_total, 0);
}

TEST(SaveFile, EveryVersionIsReadTheSameWay) {
    const std::string body = full_record().save_text();
    const std::string expected = full_record().save_text();
    // The writer puts [meta] first; replace it with each variant.
    const std::string rest = body.substr(body.find("[stats]"));
    for (const char* meta : {"", "[meta]\nversion = 1\n", "[meta]\nversion = 2\n", "[meta]\nversion = 3\n",
                             "[meta]\nversion = \"neuf\"\n", "[meta]\n"}) {
        SaveData s;
        ASSERT_TRUE(s.load_text(std::string(meta) + "\n" + rest)) << meta;
        EXPECT_EQ(s.save_text(), expected) << meta;
    }
}

// One key of the file at a time, and the field it gives. Scalars of another type are converted;
// values out of range are clamped; what cannot be converted gives the default.
TEST(SaveFile, ScalarsAreConvertedAndClamped) {
    using Field = std::function<QString(const SaveData&)>;
    const Field text_size = [](const SaveData& s) { return QString::number(s.text_size); };
    const Field best = [](const SaveData& s) { return QString::number(s.best_score, 'g', 17); };
    const Field muted = [](const SaveData& s) { return QString::fromLatin1(s.muted ? "true" : "false"); };
    const Field done = [](const SaveData& s) { return QString::fromLatin1(s.tutorial_done ? "true" : "false"); };
    const Field signals = [](const SaveData& s) { return s.signals; };
    const Field recent = [](const SaveData& s) { return s.recent; };
    const Field sure = [](const SaveData& s) { return QString::number(s.sure_total); };
    const Field last = [](const SaveData& s) { return QString::number(s.last_day); };
    const Field acts = [](const SaveData& s) {
        QStringList out;
        for (auto it = s.act_best.cbegin(); it != s.act_best.cend(); ++it)
            out << it.key() + QLatin1Char(':') + QString::number(it.value());
        return out.join(QLatin1Char(' '));
    };
    const Field daily = [](const SaveData& s) { return QStringLiteral("%1:%2").arg(s.daily.day).arg(s.daily.score); };
    struct Case {
        const char* toml;
        Field field;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"[settings]\ntext_size = 5", text_size, "3"},
        {"[settings]\ntext_size = 3", text_size, "3"},
        {"[settings]\ntext_size = -1", text_size, "0"},
        {"[settings]\ntext_size = 1", text_size, "1"},
        {"[settings]\ntext_size = 1.9", text_size, "1"},
        {"[settings]\ntext_size = 9e300", text_size, "3"},
        {"[settings]\ntext_size = nan", text_size, "0"},
        {"[settings]\ntext_size = \"2\"", text_size, "2"},
        {"[settings]\ntext_size = true", text_size, "1"},
        {"[settings]\ntext_size = \"grand\"", text_size, "0"},
        {"[settings]\ntext_size = [1]", text_size, "0"},
        {"[settings]\ntext_size = 9223372036854775807", text_size, "3"},
        {"[stats]\nbest_score = 7", best, "7"},
        {"[stats]\nbest_score = \"6.5\"", best, "6.5"},
        {"[stats]\nbest_score = \"6,5\"", best, "0"},
        {"[stats]\nbest_score = true", best, "1"},
        {"[stats]\nbest_score = nan", best, "0"},
        {"[stats]\nbest_score = inf", best, "0"},
        {"[stats]\nbest_score = \"inf\"", best, "0"},
        {"[stats]\nbest_score = 1979-05-27", best, "0"},
        {"[stats]\nbest_score = 1e308", best, "10"},  // scores are 0 to 10 points
        {"[stats]\nbest_score = -3.5", best, "0"},
        {"[stats]\nbest_score = 9223372036854775807", best, "10"},
        {"[campaign]\nact_best = { \"1\" = 1e308, \"2\" = -2, \"3\" = 7.5 }", acts, "1:10 2:0 3:7.5"},
        {"[progress]\ndaily = { day = 20000, score = 1e308 }", daily, "20000:10"},
        {"[progress]\ndaily = { day = 20000, score = -1 }", daily, "20000:0"},
        {"[settings]\nmuted = 1", muted, "true"},
        {"[settings]\nmuted = 0", muted, "false"},
        {"[settings]\nmuted = 0.5", muted, "true"},
        {"[settings]\nmuted = \"true\"", muted, "true"},
        {"[settings]\nmuted = \"oui\"", muted, "false"},
        {"[settings]\nmuted = { x = 1 }", muted, "false"},
        {"[settings]\ntutorial_done = \"1\"", done, "true"},
        {"[stats]\nsignals = 42", signals, "42"},
        {"[stats]\nsignals = [\"H\"]", signals, ""},
        {"[stats]\nsignals = \"FCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC\"",  // 61 letters
         signals, "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC"},
        {"[learning]\nrecent = 1101", recent, "1101"},
        {"[learning]\nrecent = \"0000000000111111111111111111111111111111\"",  // 40 answers
         recent, "111111111111111111111111111111"},
        {"[learning]\nsure_total = -4", sure, "0"},
        {"[learning]\nsure_total = 12.7", sure, "12"},
        {"[learning]\nsure_total = \" 12 \"", sure, "12"},
        {"[learning]\nsure_total = 99999999999", sure, "1000000000"},
        {"[progress]\nlast_day = -7", last, "-1"},
        {"[progress]\nlast_day = 20000.0", last, "20000"},
        {"[progress]\nlast_day = \"hier\"", last, "-1"},
        {"[progress]\nlast_day = 99999999999", last, "1000000000"},
        {"stats = 3", best, "0"},  // a section that is not a table
    };
    for (const Case& c : cases) {
        SaveData s;
        ASSERT_TRUE(s.load_text(c.toml)) << c.toml;
        EXPECT_EQ(c.field(s), QString::fromLatin1(c.expected)) << c.toml;
    }
}

TEST(SaveFile, MapsAndListsOfAnotherShapeKeepWhatIsUsable) {
    SaveData s;
    ASSERT_TRUE(s.load_text(R"(
[learning]
history = [
  { id = "b", streak = 1, due = 20003, seen = 1, ok = 1 },
  { streak = 9 },
  "stray",
  { id = 12, seen = 4 },
  { id = "a", seen = "2", ok = 1.0, streak = -3 },
  { id = "b", streak = 0, due = 20001, seen = 2, ok = 1 },
]
confusions = [
  ["a", "Jeu de rôle"],
  ["a", "Jeu de rôle"],
  ["b"],
  "c",
  [1, 2],
  ["b", "Autre", "extra"],
]

[campaign]
act_best = { "1" = 6, "2" = "5.5", "3" = nan, "4" = [1] }

[progress]
daily = { score = 4.0 }
badges = { "legit10" = 20000, "calibre" = "un jour" }
)"));
    // Later duplicates replace the value and keep the first position.
    EXPECT_EQ(s.history.keys(), (std::vector<QString> {"b", "a"}));
    EXPECT_EQ(*s.history.find(QStringLiteral("b")), (HistoryEntry {0, 20001, 2, 1}));
    EXPECT_EQ(*s.history.find(QStringLiteral("a")), (HistoryEntry {0, 0, 2, 1}));
    EXPECT_EQ(s.confusions, (std::vector<Confusion> {{"a", "Jeu de rôle"}, {"b", "Autre"}}));
    EXPECT_EQ(s.act_best, (QMap<QString, double> {{"1", 6.0}, {"2", 5.5}}));
    EXPECT_EQ(s.daily.day, -1);  // a score without its day is no daily record
    EXPECT_EQ(s.today_daily_score(), -1.0);
    EXPECT_EQ(s.badges, (QMap<QString, int> {{"legit10", 20000}, {"calibre", -1}}));  // earned is earned

    SaveData wrong_kinds;
    ASSERT_TRUE(
        wrong_kinds.load_text("[learning]\nhistory = \"x\"\nconfusions = { a = 1 }\n[campaign]\nact_best = 3\n"
                              "[progress]\ndaily = [1, 2]\nbadges = \"tous\"\n"));
    EXPECT_EQ(wrong_kinds.save_text(), SaveData {}.save_text());
}

// An entry can hold no more right answers, nor a longer streak of them, than answers given.
TEST(SaveFile, HistoryCountsStayWithinTheAnswersGiven) {
    SaveData s;
    ASSERT_TRUE(s.load_text(R"([learning]
history = [
  { id = "a", streak = 9, due = 1, seen = 3, ok = 7 },
  { id = "b", streak = 2, due = 1, seen = 5, ok = 4 },
]
)"));
    EXPECT_EQ(*s.history.find(QStringLiteral("a")), (HistoryEntry {3, 1, 3, 3}));
    EXPECT_EQ(*s.history.find(QStringLiteral("b")), (HistoryEntry {2, 1, 5, 4}));
}

TEST(SaveFile, TooManyConfusionsKeepTheLastTwenty) {
    std::string text = "[learning]\nconfusions = [\n";
    for (int i = 0; i < 25; ++i) text += "  [\"i" + std::to_string(i) + "\", \"x\"],\n";
    text += "]\n";
    SaveData s;
    ASSERT_TRUE(s.load_text(text));
    ASSERT_EQ(s.confusions.size(), 20u);
    EXPECT_EQ(s.confusions.front().id, QStringLiteral("i5"));
    EXPECT_EQ(s.confusions.back().id, QStringLiteral("i24"));
}

TEST(SaveFile, HistoryWrittenAsAMapIsRead) {
    QTemporaryDir dir;  // its stray value is unkept, so loading copies the file beside itself
    SaveData s;
    s.path = dir.filePath(QStringLiteral("save.cfg"));
    ASSERT_TRUE(QFile::copy(FIXTURES + QStringLiteral("history_map.cfg"), s.path));
    ASSERT_TRUE(s.load_file());
    EXPECT_EQ(s.unkept, QStringList {QStringLiteral("learning.history")});
    ASSERT_EQ(s.history.size(), 2u);
    EXPECT_EQ(*s.history.find(QStringLiteral("vasto-03")), (HistoryEntry {2, 20010, 3, 2}));
    EXPECT_EQ(*s.history.find(QStringLiteral("brevo-11")), (HistoryEntry {0, 20002, 1, 0}));
}

// ---- damaged files -----------------------------------------------------------------------------------

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// One fault in a file costs only the statement it touches; every other key keeps its value.
TEST(SaveFile, DamagedFileKeepsEveryStatementThatReads) {
    const std::string good = full_record().save_text();
    struct Case {
        const char* name;
        std::string text;
        std::function<void(SaveData&)> expected;  // applied to full_record(): what the damaged file gives
    };
    const std::vector<Case> cases = {
        {"stray line", replaced(good, "[settings]\n", "[settings]\nnote = oops\n"), [](SaveData&) {}},
        {"key written twice, the first wins", replaced(good, "muted = true\n", "muted = true\nmuted = false\n"),
         [](SaveData&) {}},
        {"section written twice", good + "\n[stats]\nbest_score = 1.0\nsignals = \"\"\n", [](SaveData&) {}},
        {"invalid UTF-8 in one text", replaced(good, "signals = \"HMFCCH\"", "signals = \"\xC3\x28\""),
         [](SaveData& s) { s.signals.clear(); }},
        {"invalid UTF-8 in one history entry", replaced(good, "{ id = \"zeta\"", "{ id = \"z\xFF\""),
         [](SaveData& s) {
             korvane::OrderedMap<HistoryEntry> kept;
             for (std::size_t k = 0; k < s.history.size(); ++k)
                 if (s.history.key_at(k) != u"zeta") kept.insert(s.history.key_at(k), s.history.at(k));
             s.history = kept;
         }},
        {"a value that is not one", replaced(good, "sure_ok = 11", "sure_ok = onze"), [](SaveData& s) { s.sure_ok = 0; }},
        // The game's keys go back to their own section.
        {"a section header cut", replaced(good, "[campaign]", "[campaign"), [](SaveData&) {}},
        {"a key under another section", replaced(good, "sure_ok = 11\n", "") + "[stats]\nsure_ok = 11\nfoo = [",
         [](SaveData&) {}},
    };
    for (const Case& c : cases) {
        SaveData s;
        EXPECT_FALSE(s.load_text(c.text)) << c.name;
        EXPECT_EQ(s.outcome, SaveData::LoadOutcome::salvaged) << c.name;
        SaveData expected = full_record();
        c.expected(expected);
        SCOPED_TRACE(c.name);
        expect_same_record(s, expected);
    }
}

// A file cut at any byte keeps every key whose line is whole, and every history entry and confusion
// whose line is; keys after the cut take their defaults.
TEST(SaveFile, TruncationAtAnyByteKeepsTheCompleteLines) {
    const std::string good = full_record().save_text();
    using Field = std::function<std::string(const SaveData&)>;
    const std::vector<std::pair<std::string, Field>> keys = {
        {"best_score = ", [](const SaveData& s) { return std::to_string(s.best_score); }},
        {"signals = ", [](const SaveData& s) { return s.signals.toStdString(); }},
        {"muted = ", [](const SaveData& s) { return std::to_string(s.muted); }},
        {"reduce_motion = ", [](const SaveData& s) { return std::to_string(s.reduce_motion); }},
        {"text_size = ", [](const SaveData& s) { return std::to_string(s.text_size); }},
        {"tutorial_done = ", [](const SaveData& s) { return std::to_string(s.tutorial_done); }},
        {"recent = ", [](const SaveData& s) { return s.recent.toStdString(); }},
        {"sure_total = ", [](const SaveData& s) { return std::to_string(s.sure_total); }},
        {"sure_ok = ", [](const SaveData& s) { return std::to_string(s.sure_ok); }},
        {"act_best = ", [](const SaveData& s) { return std::to_string(s.act_best.size()); }},
        {"daily = ", [](const SaveData& s) { return std::to_string(s.daily.day); }},
        {"badges = ", [](const SaveData& s) { return std::to_string(s.badges.size()); }},
        {"last_day = ", [](const SaveData& s) { return std::to_string(s.last_day); }},
    };
    auto line_end = [&good](std::size_t from) { return good.find('\n', from) + 1; };
    std::vector<std::size_t> entry_ends;      // ends of the history lines
    std::vector<std::size_t> confusion_ends;  // ends of the confusion lines
    for (std::size_t at = good.find("\n  { id = "); at != std::string::npos; at = good.find("\n  { id = ", at + 1))
        entry_ends.push_back(line_end(at + 1));
    for (std::size_t at = good.find("\n  [\""); at != std::string::npos; at = good.find("\n  [\"", at + 1))
        confusion_ends.push_back(line_end(at + 1));
    RecordProperty("cuts", static_cast<int>(good.size()) + 1);
    ASSERT_EQ(entry_ends.size(), 3u);
    ASSERT_EQ(confusion_ends.size(), 2u);
    const SaveData full = full_record();
    const SaveData none;
    for (std::size_t cut = 0; cut <= good.size(); ++cut) {
        SaveData s;
        s.load_text(std::string_view(good).substr(0, cut));
        for (const auto& [key, field] : keys) {
            const std::size_t start = good.find("\n" + key) + 1;
            if (line_end(start) <= cut) {
                EXPECT_EQ(field(s), field(full)) << key << " cut at " << cut;
            } else if (start >= cut) {
                EXPECT_EQ(field(s), field(none)) << key << " cut at " << cut;
            }
        }
        auto whole = [cut](const std::vector<std::size_t>& ends) {
            return static_cast<std::size_t>(std::count_if(ends.begin(), ends.end(), [cut](std::size_t e) { return e <= cut; }));
        };
        EXPECT_EQ(s.history.size(), whole(entry_ends)) << "cut at " << cut;
        EXPECT_EQ(s.confusions.size(), whole(confusion_ends)) << "cut at " << cut;
        for (std::size_t k = 0; k < s.history.size(); ++k) {
            EXPECT_EQ(s.history.key_at(k), full.history.key_at(k)) << "cut at " << cut;
            EXPECT_EQ(s.history.at(k), full.history.at(k)) << "cut at " << cut;
        }
    }
    // The fixture: a file cut inside `signals`.
    SaveData fixture;
    fixture.path = FIXTURES + QStringLiteral("truncated.cfg");
    QTemporaryDir dir;  // loading a damaged file copies it beside itself: not in the source tree
    ASSERT_TRUE(QFile::copy(fixture.path, dir.filePath(QStringLiteral("save.cfg"))));
    fixture.path = dir.filePath(QStringLiteral("save.cfg"));
    EXPECT_FALSE(fixture.load_file());
    EXPECT_EQ(fixture.best_score, 8.5);
    EXPECT_TRUE(fixture.signals.isEmpty());
}

// Before anything can write over a damaged file it is copied beside itself, an earlier copy replaced;
// the player is told once; the first write then replaces the damaged file with a whole one.
TEST(SaveFile, DamagedFileIsCopiedAsideBeforeAnyWriteAndSaidOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("save.cfg"));
    auto write = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        SaveData::LoadOutcome outcome;
        const char* said;
    };
    const QByteArray good = QByteArray::fromStdString(full_record().save_text());
    const std::vector<Case> cases = {
        {"partly readable", good + "note = oops\n", SaveData::LoadOutcome::salvaged, "Une partie de ta progression"},
        {"not readable at all", QByteArray("\x00\x01\x02\xFF", 4), SaveData::LoadOutcome::unreadable,
         "Ta progression n’a pas pu être lue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(path, c.bytes);
        write(path + QStringLiteral(".bad"), "an earlier copy");
        SaveData s;
        s.path = path;
        EXPECT_FALSE(s.load_file());
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(read_all(s.backup_path()), c.bytes.toStdString());
        EXPECT_EQ(read_all(path), c.bytes.toStdString());  // nothing written at start-up
        const QString notice = s.take_notice();
        EXPECT_TRUE(notice.startsWith(QString::fromUtf8(c.said))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("save.cfg.bad"))) << notice.toStdString();
        EXPECT_TRUE(s.take_notice().isEmpty());
        ASSERT_TRUE(s.save_file());
        EXPECT_EQ(read_all(path), s.save_text());
        EXPECT_EQ(read_all(s.backup_path()), c.bytes.toStdString());
    }

    // A whole file, or none: no copy, nothing to say.
    QFile::remove(path + QStringLiteral(".bad"));
    for (const bool present : {true, false}) {
        if (!present) QFile::remove(path);
        SaveData s;
        s.path = path;
        EXPECT_EQ(s.load_file(), present);
        EXPECT_EQ(s.outcome, present ? SaveData::LoadOutcome::read : SaveData::LoadOutcome::absent);
        EXPECT_TRUE(s.take_notice().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(s.backup_path()));
    }
}

// When no copy can be made, the damaged file is never written over, and the write says it failed.
TEST(SaveFile, DamagedFileWithoutACopyIsNotWrittenOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("save.cfg"));
    const QByteArray damaged = "[stats]\nbest_score = 4.0\nnote = oops\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    // A folder holding a file stands where the copy would go: neither a copy nor a move can replace it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("save.cfg.bad/inside")));
    SaveData s;
    s.path = path;
    EXPECT_TRUE(s.last_write_ok());
    EXPECT_FALSE(s.load_file());
    EXPECT_EQ(s.best_score, 4.0);
    EXPECT_TRUE(s.take_notice().contains(QStringLiteral("Aucune copie")));
    EXPECT_FALSE(s.save_file());
    EXPECT_FALSE(s.last_write_ok());
    EXPECT_EQ(read_all(path), damaged.toStdString());
}

// What a write killed before its commit leaves (save.cfg.XXXXXX) goes at the next load; nothing else.
TEST(SaveFile, StrayTemporaryFilesAreRemovedOnLoading) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("save.cfg"));
    SaveData written = full_record();
    written.path = path;
    ASSERT_TRUE(written.save_file());
    const QStringList kept = {"save.cfg",         "save.cfg.bad",    "save.cfg.Ab12C", "save.cfg.Ab12Cde",
                              "other.cfg.Ab12Cd", "save.cfg.a-b_cd", "SAVE.CFG.Ab12Cd"};
    const QStringList strays = {"save.cfg.Ab12Cd", "save.cfg.zzzzzz"};
    for (const QString& name : kept + strays) {
        if (name == u"save.cfg") continue;
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("save.cfg.Zz99Zz")));  // a folder is not ours to remove
    SaveData s;
    s.path = path;
    ASSERT_TRUE(s.load_file());
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("save.cfg.Zz99Zz"))).isDir());
}

// Any one line of a whole file damaged costs at most what that line holds: its key, or its one history
// entry or confusion; every other value comes back. Each line of a full record is in turn replaced by
// garbage, given a byte of invalid UTF-8, or written twice (which costs nothing at all).
TEST(SaveFile, OneDamagedLineCostsAtMostThatLine) {
    const SaveData full = full_record();
    const std::string good = full.save_text();
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < good.size();) {
        const std::size_t end = good.find('\n', start);
        lines.push_back(good.substr(start, end - start));
        start = end + 1;
    }
    // What one line holds, named as `describe` names it.
    auto held_by = [&](std::size_t i) -> std::string {
        const std::string& l = lines[i];
        if (l.rfind("  { id = ", 0) == 0) return "entry " + l;
        if (l.rfind("  [", 0) == 0) return "confusion " + l;
        const auto eq = l.find(" = ");
        return eq == std::string::npos ? std::string() : l.substr(0, eq);
    };
    // Every value of a record, one name each: the keys, then each history entry and confusion by its line.
    auto describe = [&](const SaveData& s) {
        std::map<std::string, std::string> out;
        const std::string text = s.save_text();
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            const std::string l = text.substr(start, end - start);
            start = end + 1;
            if (l.rfind("  { id = ", 0) == 0 || l.rfind("  [", 0) == 0) {
                out[(l[2] == '{' ? "entry " : "confusion ") + l] = "kept";
            } else if (const auto eq = l.find(" = "); eq != std::string::npos && l.back() != '[') {
                out[l.substr(0, eq)] = l.substr(eq + 3);
            }
        }
        return out;
    };
    const std::map<std::string, std::string> all = describe(full);
    struct Mutation {
        const char* name;
        std::function<std::string(const std::string&)> line;
        bool costs_the_line;
    };
    const std::vector<Mutation> mutations = {
        {"garbage", [](const std::string&) { return std::string("§§ garbage §§"); }, true},
        {"invalid UTF-8", [](const std::string& l) { return l.substr(0, l.size() / 2) + "\xFF" + l.substr(l.size() / 2); }, true},
        {"written twice", [](const std::string& l) { return l + "\n" + l; }, false},
    };
    int files = 0;
    for (const Mutation& m : mutations) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            ++files;
            std::string text;
            for (std::size_t k = 0; k < lines.size(); ++k) text += (k == i ? m.line(lines[k]) : lines[k]) + "\n";
            SaveData s;
            s.load_text(text);
            std::map<std::string, std::string> expected = all;
            if (m.costs_the_line) {
                const std::string lost = held_by(i);
                // A line that opens or closes an array holds the array's key.
                for (auto it = expected.begin(); it != expected.end();)
                    it = it->first == lost ? expected.erase(it) : std::next(it);
            }
            std::map<std::string, std::string> got = describe(s);
            if (m.costs_the_line) got.erase(held_by(i));
            // A lost key reads as its default; lost array elements are simply absent.
            for (const auto& [key, value] : expected) {
                EXPECT_EQ(got[key], value) << m.name << " on line " << i << " («" << lines[i] << "»): " << key;
            }
        }
    }
    RecordProperty("damaged_files", files);
}
