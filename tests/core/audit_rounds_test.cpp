// The audit list, and the content tools that print it and single runs as JSON lines.
#include "bank/audit.h"
#include "bank/bank.h"
#include "tools/content_tools.h"
#include "bank/round_json.h"
#include "bank/run_builder.h"
#include "bank_test_support.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using korvane::Bank;
using korvane::Random;
using korvane::Round;

using korvane::test::load_run_bank;

namespace {

std::vector<Round> without_most(std::vector<Round> rounds) {
    std::erase_if(rounds, [](const Round& r) { return r.type == RoundType::Most; });
    return rounds;
}

struct ToolResult {
    int code = 0;
    bool handled = false;
    QStringList lines;
    QString err;
};

ToolResult run_tool(const QStringList& args) {
    QString out_text;
    ToolResult r;
    QTextStream out(&out_text);
    QTextStream err(&r.err);
    r.code = korvane::run_content_tool(args, out, err, r.handled);
    out.flush();
    err.flush();
    r.lines = out_text.split(u'\n', Qt::SkipEmptyParts);
    return r;
}

}  // namespace

TEST(Audit, EveryRoundTheContentCanGive) {
    Bank bank;
    ASSERT_TRUE(load_run_bank(bank));
    const std::vector<Round> audit = korvane::audit_rounds(bank);

    std::map<QString, int> types;
    for (const Round& r : audit) ++types[round_type_name(r.type)];
    for (const RoundType t : korvane::ALL_ROUND_TYPES)
        EXPECT_GT(types[round_type_name(t)], 0) << round_type_name(t).toStdString();

    // Per item: technique and legit always; verdict, turn and one round per alternative for attacks.
    auto rounds_of = [&](const char* id) {
        std::vector<Round> out;
        for (const Round& r : audit)
            if (r.type != RoundType::Most && r.ids == QStringList {QString::fromLatin1(id)}) out.push_back(r);
        return out;
    };
    auto described = [](const std::vector<Round>& rounds) {
        QStringList out;
        for (const Round& r : rounds) {
            QString d = round_type_name(r.type);
            if (r.trial) d += QStringLiteral(":%1").arg(*r.trial);
            if (r.target) d += QStringLiteral("@") + *r.target;
            out << d;
        }
        return out;
    };
    struct Case {
        const char* id;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"a1_admin", {"technique", "legit", "verdict", "verdict:0", "verdict:1", "spot"}},
        {"a2_mots", {"technique", "legit", "verdict", "turn", "turn:0"}},
        {"b2_urgent", {"technique", "legit", "lever"}},
        {"c3_cache", {"technique", "legit", "verdict", "loupe", "defense", "rate@vasto"}},
        {"a2_lettre", {"technique", "legit", "verdict", "spot", "rate@vasto", "rate@brevo"}},
        {"c3_rappel", {"technique", "legit", "verdict", "turn", "memory"}},
    };
    for (const Case& c : cases) EXPECT_EQ(described(rounds_of(c.id)), c.expected) << c.id;

    // The audit draws from no generator of the game's, its most rounds from one of fixed seed: the
    // list is the same at every call.
    EXPECT_EQ(korvane::audit_rounds(bank), audit);

    QSet<QString> most_scenarios;
    for (const Round& r : audit) {
        if (r.type != RoundType::Most) continue;
        EXPECT_FALSE(most_scenarios.contains(r.scenario)) << "one most round per scenario";
        most_scenarios.insert(r.scenario);
    }
}

TEST(Audit, ProtectionsInGroupsOfFour) {
    struct Case {
        int protections;
        std::vector<std::vector<int>> groups;
    };
    const std::vector<Case> cases = {
        {9, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8}}},
        {4, {{0, 1, 2, 3}}},
        {3, {{0, 1, 2}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        Bank bank;
        for (int k = 0; k < c.protections; ++k) bank.protections.push_back({QStringLiteral("p"), QStringLiteral("proba"), {}});
        std::vector<std::vector<int>> groups;
        for (const Round& r : korvane::audit_rounds(bank))
            if (r.type == RoundType::Sort) groups.push_back(r.cards.value());
        EXPECT_EQ(groups, c.groups) << c.protections;
    }
}

TEST(RoundJson, KeysInRecordOrderAbsentOnesLeftOut) {
    Round verdict;
    verdict.type = RoundType::Verdict;
    verdict.ids = {QStringLiteral("a_é")};
    verdict.scenario = QStringLiteral("banque");
    verdict.trial = 0;
    Round sort;
    sort.type = RoundType::Sort;
    sort.cards = std::vector<int> {3, 0, 1};
    Round contrast;
    contrast.type = RoundType::Technique;
    contrast.ids = {QStringLiteral("b")};
    contrast.scenario = QStringLiteral("s");
    contrast.contrast = QStringLiteral("a");
    Round exercise;
    exercise.type = RoundType::Memory;
    exercise.ids = {QStringLiteral("m")};
    exercise.scenario = QStringLiteral("s");
    exercise.set = 2;
    Round rate;
    rate.type = RoundType::Rate;
    rate.ids = {QStringLiteral("r")};
    rate.scenario = QStringLiteral("s");
    rate.target = QStringLiteral("vasto");
    struct Case {
        Round round;
        QString json;
    };
    const std::vector<Case> cases = {
        {verdict, QStringLiteral(R"({"type":"verdict","ids":["a_é"],"scenario":"banque","trial":0})")},
        {sort, QStringLiteral(R"({"type":"sort","ids":[],"scenario":"","cards":[3,0,1]})")},
        {contrast, QStringLiteral(R"({"type":"technique","ids":["b"],"scenario":"s","contrast":"a"})")},
        {exercise, QStringLiteral(R"({"type":"memory","ids":["m"],"scenario":"s","set":2})")},
        {rate, QStringLiteral(R"({"type":"rate","ids":["r"],"scenario":"s","target":"vasto"})")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korvane::round_to_json(c.round), c.json);
        EXPECT_EQ(korvane::round_from_json(c.json), c.round) << c.json.toStdString();
    }
    EXPECT_FALSE(korvane::round_from_json(QStringLiteral("[1,2]")));
    EXPECT_FALSE(korvane::round_from_json(QStringLiteral("pas du JSON")));
    EXPECT_EQ(korvane::round_summary_json({verdict, verdict, sort}),
              QStringLiteral(R"({"rounds":3,"types":{"legit":0,"verdict":2,"technique":0,"turn":0,"spot":0,"most":0,)"
                             R"("loupe":0,"lever":0,"rate":0,"defense":0,"memory":0,"diff":0,"approve":0,"sort":1}})"));
}

TEST(ContentTool, AuditAndRunAsJsonLines) {
    const QString bank_arg = QStringLiteral("--bank=") + korvane::test::fixture("run_bank.json");

    const ToolResult none = run_tool({bank_arg, QStringLiteral("--touch")});
    EXPECT_FALSE(none.handled);
    EXPECT_TRUE(none.lines.isEmpty());

    Bank bank;
    ASSERT_TRUE(load_run_bank(bank));
    const ToolResult audit = run_tool({QStringLiteral("--audit"), bank_arg});
    EXPECT_TRUE(audit.handled);
    EXPECT_EQ(audit.code, 0);
    std::vector<Round> printed;
    for (const QString& line : audit.lines.mid(0, audit.lines.size() - 1))
        printed.push_back(korvane::round_from_json(line).value());
    EXPECT_EQ(without_most(printed), without_most(korvane::audit_rounds(bank)));
    EXPECT_EQ(audit.lines.back(), korvane::round_summary_json(printed));

    for (const QString& act : {QStringLiteral("0"), QStringLiteral("2")}) {
        const QStringList args = {QStringLiteral("--run"), QStringLiteral("--seed=graine"), QStringLiteral("--act=") + act,
                                  QStringLiteral("--bias=1"), bank_arg};
        const ToolResult a = run_tool(args);
        EXPECT_EQ(a.code, 0);
        EXPECT_EQ(a.lines.size(), 11) << "ten rounds and the summary";
        EXPECT_EQ(run_tool(args).lines, a.lines) << "a seed gives one run";

        Random rng;
        rng.seed_text(QStringLiteral("graine"));
        const std::vector<Round> same = korvane::RunBuilder(bank, rng, 1).build_run(10, act.toInt());
        for (std::size_t i = 0; i < same.size(); ++i)
            EXPECT_EQ(a.lines[static_cast<qsizetype>(i)], korvane::round_to_json(same[i]));
    }
}

TEST(ContentTool, RefusedBankAndBadOptions) {
    struct Case {
        QStringList args;
        int code;
        const char* err;
    };
    const QString fixture = QStringLiteral("--bank=") + korvane::test::fixture("run_bank.json");
    const std::vector<Case> cases = {
        {{QStringLiteral("--audit"), QStringLiteral("--bank=/nonexistent/bank.json")},
         1,
         "Banque introuvable : /nonexistent/bank.json"},
        {{QStringLiteral("--run"), QStringLiteral("--bank=") + korvane::test::fixture("run_pinned.json")}, 1, "Banque invalide"},
        {{QStringLiteral("--run"), QStringLiteral("--act=4"), fixture}, 2, "--act"},
        {{QStringLiteral("--run"), QStringLiteral("--bias=deux"), fixture}, 2, "--bias"},
    };
    for (const Case& c : cases) {
        const ToolResult r = run_tool(c.args);
        EXPECT_TRUE(r.handled);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_TRUE(r.lines.isEmpty());
    }
}
