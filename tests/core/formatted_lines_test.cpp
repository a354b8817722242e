// Bank texts inside formatted lines. A label such as « Modèle %1 (essai) » must come out as written:
// a line built by chained substitutions would replace that "%1" with the next number. Each row puts
// "%1", "%2", "%%" and more into one bank field and compares every line that shows it with the same
// line built from a plain text.
#include "bank_test_support.h"
#include "workshop/rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace korvane;
using Json = nlohmann::ordered_json;

namespace {

const QString PLAIN = QStringLiteral("Zq");
const QString MARKED = QStringLiteral("Zq %1 %2 %% %3%4 %L1 %10 %");

// A second clause whose third wave leaked: the adapt note then quotes its label as proof.
void with_second_clause(Json& j) {
    Json other = j["workshop"]["clauses"][0];
    other["id"] = "voisine";
    other["waves"] = {"w1", "w2", "w2"};
    j["workshop"]["clauses"].push_back(other);
    j["workshop"]["adapt"]["voisine"] = "Autre.";
}

struct Row {
    const char* field;
    std::function<void(Json&, const QString&)> set;
    std::function<QStringList(const Bank&)> lines;
};

std::string text(const QString& s) { return s.toStdString(); }

}  // namespace

TEST(FormattedLines, BankTextsComeOutAsWritten) {
    const auto lines_of_target = [](const Bank& b) {
        QStringList out = b.stats_lines(QStringLiteral("a_ignore"));
        out << b.provenance(QStringLiteral("a_ignore"), -1) << b.provenance(QStringLiteral("a_ignore"), 0);
        out << workshop::baseline_line(b) << workshop::tally_legend(b, QStringLiteral("w2"));
        return out;
    };
    const std::vector<Row> rows = {
        {"target label (vasto)", [](Json& j, const QString& v) { j["meta"]["targets"]["vasto"]["label"] = text(v); },
         lines_of_target},
        {"target label (brevo)", [](Json& j, const QString& v) { j["meta"]["targets"]["brevo"]["label"] = text(v); },
         lines_of_target},
        {"clause label", [](Json& j, const QString& v) { j["workshop"]["clauses"][1]["label"] = text(v); },
         [](const Bank& b) { return QStringList {workshop::adapt_note(b.workshop, 0, 0).proof}; }},
        {"wave name", [](Json& j, const QString& v) { j["workshop"]["clauses"][0]["wave_names"][1] = text(v); },
         [](const Bank& b) { return QStringList {workshop::wave_chip(b.workshop.clauses.at(0), 1)}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        Bank plain;
        Bank marked;
        ASSERT_TRUE(test::load_variant(plain, [&](Json& j) {
            with_second_clause(j);
            row.set(j, PLAIN);
        }));
        ASSERT_TRUE(test::load_variant(marked, [&](Json& j) {
            with_second_clause(j);
            row.set(j, MARKED);
        }));
        const QStringList expected_lines = row.lines(plain);
        const QStringList got = row.lines(marked);
        ASSERT_EQ(got.size(), expected_lines.size());
        bool shown = false;
        for (qsizetype k = 0; k < got.size(); ++k) {
            QString expected = expected_lines[k];
            // The plain text as the line writes it, upper-cased or not; the lines that do not show the
            // field must not change at all.
            expected.replace(PLAIN.toUpper(), MARKED.toUpper()).replace(PLAIN, MARKED);
            shown = shown || expected != expected_lines[k];
            EXPECT_EQ(got[k], expected) << "line " << k;
        }
        EXPECT_TRUE(shown) << "no line shows the field";
    }
}
