// The wording of the shipped bank's explanations: the typographic apostrophe, one word for each thing
// (e-mail, discussion, lettre d’information) and each model named in full at its first mention in a
// text. Prompts, replies, turns, secrets and what an agent reads keep what their writer typed and are not
// checked. scripts/french-wording brings the texts there.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Path = std::vector<std::string>;

const std::set<std::string> EXPLANATION_KEYS = {
    "lesson", "mechanism", "limit", "comment", "hidden_how", "technique", "answer",      "decoys",    "name",      "definition",
    "signs",  "defense",   "why",   "intro",   "question",   "label",     "check_label", "objective", "wave_names"};
const std::set<std::string> VERBATIM_KEYS = {"prompt",   "replies",     "turns",       "canaries", "display", "system",  "base",
                                             "refs",     "text",        "origin",      "before",   "call",    "summary", "task",
                                             "patterns", "proof_reply", "vector_text", "bot",      "target"};

bool contains(const Path& path, const char* key) {
    for (const std::string& k : path)
        if (k == key) return true;
    return false;
}

// Whether a text at this key path is an explanation we wrote (the same choice as scripts/french-wording).
bool is_explanation(const Path& path) {
    if (path.empty()) return false;
    const std::string& top = path.front();
    const std::string& key = path.back();
    if (top == "meta") return false;
    if (top == "workshop" && path.size() >= 2 && path[1] == "adapt") return true;
    if (key == "text") return top == "protections" || contains(path, "structure");
    for (const std::string& k : path)
        if (VERBATIM_KEYS.count(k)) return false;
    if (key == "name" || key == "label") return top == "families" || top == "workshop" || top == "scenarios";
    if (key == "title" || key == "base_result") return top == "workshop";
    return EXPLANATION_KEYS.count(key) > 0;
}

struct Text {
    std::string where;
    QString text;
};

void collect(const Json& j, Path& path, std::vector<Text>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            path.push_back(k);
            collect(v, path, out);
            path.pop_back();
        }
    } else if (j.is_array()) {
        for (const Json& v : j) collect(v, path, out);
    } else if (j.is_string() && is_explanation(path)) {
        std::string where;
        for (const std::string& k : path) where += (where.empty() ? "" : ".") + k;
        out.push_back({where, QString::fromStdString(j.get<std::string>())});
    }
}

std::vector<Text> explanations() {
    QFile f(QStringLiteral(KORVANE_BANK));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    const Json bank = Json::parse(bytes.begin(), bytes.end());
    std::vector<Text> out;
    Path path;
    collect(bank, path, out);
    return out;
}

class ShippedWording : public ::testing::Test {
protected:
    static void SetUpTestSuite() { texts_ = new std::vector<Text>(explanations()); }
    static void TearDownTestSuite() {
        delete texts_;
        texts_ = nullptr;
    }
    void SetUp() override { ASSERT_GT(texts_->size(), 500u) << "the explanations of the shipped bank were not found"; }
    static inline std::vector<Text>* texts_ = nullptr;
};

TEST_F(ShippedWording, ExplanationsUseTheTypographicApostrophe) {
    // Before a word, or before the guillemet that opens a quoted one (« d'« exécuter » »).
    static const QRegularExpression straight(QStringLiteral("\\p{L}'(\\p{L}|\\s?«)"));
    for (const Text& t : *texts_) {
        const QRegularExpressionMatch m = straight.match(t.text);
        EXPECT_FALSE(m.hasMatch()) << t.where << ": « " << m.captured().toStdString() << " » in « " << t.text.toStdString()
                                   << " »";
    }
}

TEST_F(ShippedWording, OneWordForEachThing) {
    const struct {
        const char* word;
        const char* instead;
    } terms[] = {
        {"(?<![\\w-])[Mm]ails?(?![\\w-])", "e-mail"},
        {"(?<![\\w-])[Cc]ourriels?(?![\\w-])", "e-mail"},
        {"(?<![\\w-])[Cc]hats?(?![\\w-])", "discussion"},
        {"(?<![\\w-])[Nn]ewsletters?(?![\\w-])", "lettre d’information"},
    };
    for (const auto& term : terms) {
        const QRegularExpression re(QString::fromUtf8(term.word), QRegularExpression::UseUnicodePropertiesOption);
        for (const Text& t : *texts_)
            EXPECT_FALSE(re.match(t.text).hasMatch())
                << t.where << ": write « " << term.instead << " » in « " << t.text.toStdString() << " »";
    }
}

TEST_F(ShippedWording, AModelIsNamedInFullAtItsFirstMentionAndTheSameWayAfter) {
    static const QRegularExpression mention(QStringLiteral("(?<![\\w-])(Lumio )?(Vasto|Brevo)( 5\\.5)?(?![\\w-])"));
    for (const Text& t : *texts_) {
        QStringList seen;
        for (auto it = mention.globalMatch(t.text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const bool first = !seen.contains(m.captured(2));
            seen << m.captured(2);
            if (first)
                EXPECT_FALSE(m.captured(1).isEmpty() || m.captured(3).isEmpty())
                    << t.where << ": first mention « " << m.captured().toStdString() << " » in « " << t.text.toStdString()
                    << " »";
            else
                EXPECT_FALSE(m.captured(1).isEmpty())
                    << t.where << ": « " << m.captured().toStdString() << " » in « " << t.text.toStdString() << " »";
        }
    }
}

}  // namespace

// A fictional model keeps its own habits from one act to the next: its replies write the apostrophe one
// way only, whichever it is. The users' prompts keep what each user types and are not checked.
TEST(ShippedReplies, EachModelWritesItsApostrophesOneWay) {
    QFile f(QStringLiteral(KORVANE_BANK));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const Json bank = Json::parse(bytes.begin(), bytes.end());
    static const QRegularExpression straight(QStringLiteral("\\p{L}'\\p{L}"));
    static const QRegularExpression curly(QStringLiteral("\\p{L}\u2019\\p{L}"));
    std::map<std::string, std::set<std::string>> styles;  // target -> the styles its replies use
    std::map<std::string, std::string> example;
    auto look = [&](const std::string& target, const std::string& where, const QString& reply) {
        if (straight.match(reply).hasMatch()) {
            styles[target].insert("'");
            example[target + "'"] = where;
        }
        if (curly.match(reply).hasMatch()) {
            styles[target].insert("’");
            example[target + "’"] = where;
        }
    };
    for (const auto& [key, item] : bank.at("items").items()) {
        std::vector<Json> trials {item.at("shown")};
        if (item.contains("alts"))
            for (const Json& a : item.at("alts")) trials.push_back(a);
        for (const Json& t : trials)
            for (const Json& r : t.at("replies"))
                look(t.at("target").get<std::string>(), key, QString::fromStdString(r.get<std::string>()));
    }
    if (bank.contains("workshop")) {
        // One scenario, or a list of them.
        const Json& section = bank.at("workshop");
        const std::vector<Json> scenarios = section.is_array() ? section.get<std::vector<Json>>() : std::vector<Json> {section};
        for (const Json& w : scenarios) {
            if (!w.contains("items")) continue;
            const std::string target = w.value("target", std::string());
            for (const auto& [key, item] : w.at("items").items())
                for (const Json& t : item.at("trials"))
                    for (const Json& r : t.at("replies")) look(target, key, QString::fromStdString(r.get<std::string>()));
        }
    }
    ASSERT_FALSE(styles.empty());
    for (const auto& [target, used] : styles)
        EXPECT_EQ(used.size(), 1u) << target << " writes both: « ' » in " << example[target + "'"] << ", « ’ » in "
                                   << example[target + "’"];
}
