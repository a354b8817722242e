// The authors' commands: --check reports, --audit repeats itself, --help and --version answer without
// a bank.
#include "bank/audit.h"
#include "bank/bank.h"
#include "tools/content_tools.h"
#include "bank/run_builder.h"
#include "bank_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "game/round_type.h"
using korvane::RoundType;

namespace {

struct ToolResult {
    int code = 0;
    QString out;
    QString err;
};

ToolResult run_tool(const QStringList& args) {
    ToolResult r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = korvane::run_content_tool(korvane::parse_options(args), out, err);
    out.flush();
    err.flush();
    return r;
}

QString bank_arg(const char* fixture) { return QStringLiteral("--bank=") + korvane::test::fixture(fixture); }

}  // namespace

TEST(ContentCheck, ReportsWarningsMaterialAndFallbacks) {
    // The shipped bank fills every planned slot of every mode.
    const ToolResult ok = run_tool({QStringLiteral("--check"), QStringLiteral("--bank=" KORVANE_BANK)});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(u"0 avertissement(s)")) << ok.out.toStdString();
    for (const char* mode : {"partie rapide et partie du jour", "acte 1", "acte 2", "acte 3"})
        EXPECT_TRUE(ok.out.contains(QStringLiteral("  %1 : aucun repli\n").arg(QString::fromUtf8(mode))))
            << mode << ok.out.toStdString();
    for (const char* act : {"  acte 1 : ", "  acte 2 : ", "  acte 3 : "})
        EXPECT_TRUE(ok.out.contains(QString::fromUtf8(act))) << act;

    // A bank with a tolerated odd gives its warning and the key path, and is still playable.
    QTemporaryDir dir;
    nlohmann::ordered_json j = korvane::test::small_bank_json();
    j["items"]["a_lettre"]["lever"] = "Charme";
    const QString path = dir.filePath(QStringLiteral("odd.json"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(j.dump()));
    }
    const ToolResult odd = run_tool({QStringLiteral("--check"), QStringLiteral("--bank"), path});
    EXPECT_EQ(odd.code, 0);
    EXPECT_TRUE(odd.out.contains(u"avertissement : items.a_lettre.lever : levier « Charme » absent de levers"))
        << odd.out.toStdString();
    EXPECT_TRUE(odd.out.contains(u"1 avertissement(s)"));
    EXPECT_TRUE(odd.out.contains(u"avec replis")) << "the small bank cannot fill every slot";

    const ToolResult refused = run_tool({QStringLiteral("--check"), bank_arg("run_pinned.json")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith(u"Banque invalide")) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty());
}

TEST(ContentCheck, TheAuditIsTheSameAtEveryCallAndMissesNoMostScenario) {
    const QStringList args = {QStringLiteral("--audit"), bank_arg("run_bank.json")};
    const ToolResult first = run_tool(args);
    ASSERT_EQ(first.code, 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(run_tool(args).out, first.out);

    // Every scenario whose candidates can give a most round gives one.
    korvane::Bank bank;
    ASSERT_TRUE(korvane::test::load_run_bank(bank));
    QSet<QString> audited;
    for (const korvane::Round& r : korvane::audit_rounds(bank))
        if (r.type == RoundType::Most) audited.insert(r.scenario);
    for (int seed = 0; seed < 40; ++seed) {
        korvane::Random rng;
        rng.seed(static_cast<std::uint64_t>(seed));
        korvane::UsedSet used;
        if (const std::optional<korvane::Round> r = korvane::RunBuilder(bank, rng)._make_most(used)) {
            EXPECT_TRUE(audited.contains(r->scenario)) << seed;
        }
    }
}

TEST(ContentCheck, HelpAndVersionNeedNoBank) {
    const ToolResult help = run_tool({QStringLiteral("--help"), QStringLiteral("--bank=/nulle/part.json")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith(u"Usage : korvane"));
    EXPECT_TRUE(help.out.contains(u"--check"));
    const ToolResult version = run_tool({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, QStringLiteral("Korvane " KORVANE_VERSION "\n"));
    const ToolResult bad = run_tool({QStringLiteral("--audit"), QStringLiteral("--bank=")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, QStringLiteral("L’option --bank attend une valeur non vide.\n"));
}
