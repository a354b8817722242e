// The one reading of the command line shared by the game and the tools.
#include "platform/options.h"

#include <gtest/gtest.h>

using korvane::Command;
using korvane::Options;
using korvane::parse_options;

// A value may follow "=" or stand as the next argument, and both forms count as the same option.
// When it is repeated the later one replaces the earlier, whichever form each uses.
TEST(Options, BothFormsAndTheLastOccurrenceWins) {
    struct Case {
        QStringList args;
        Command command;
        QString bank;
        int act;
        int bias;
        // The arguments that game_args() hands on: save, today and touch, rewritten in the "="
        // form with repeats removed. The bank and the command are kept in fields of their own and
        // do not appear here.
        QStringList game;
    };
    // With no command the result is Play. Repeating the same command is accepted, as in the row
    // with --run twice. In the row with "--today=x" followed by a valid number there is no error,
    // so a value that is replaced later is not judged; only the last one has to be valid.
    const std::vector<Case> cases = {
        {{}, Command::Play, "", 0, 0, {}},
        {{"--bank=a.json"}, Command::Play, "a.json", 0, 0, {}},
        {{"--bank", "a.json", "--audit"}, Command::Audit, "a.json", 0, 0, {}},
        {{"--audit", "--bank", "a.json"}, Command::Audit, "a.json", 0, 0, {}},
        {{"--bank=a.json", "--bank", "b.json", "--check"}, Command::Check, "b.json", 0, 0, {}},
        {{"--run", "--act=1", "--act", "2", "--bias=1", "--bias=-1"}, Command::Run, "", 2, -1, {}},
        {{"--run", "--run"}, Command::Run, "", 0, 0, {}},
        {{"--save=test_a.cfg", "--save", "test_b.cfg", "--today=5", "--touch"},
         Command::Play,
         "",
         0,
         0,
         {"--save=test_b.cfg", "--today=5", "--touch"}},
        {{"--save=test_a.cfg", "--today=x", "--today", "1000000000"},
         Command::Play,
         "",
         0,
         0,
         {"--save=test_a.cfg", "--today=1000000000"}},
        {{"-h"}, Command::Help, "", 0, 0, {}},
        {{"--version"}, Command::Version, "", 0, 0, {}},
        {{"-platform", "offscreen", "--bank=x.json"}, Command::Play, "x.json", 0, 0, {}},
        {{"--show", "a_ignore", "--bank=x.json"}, Command::Show, "x.json", 0, 0, {}},
        {{"--import-csv", "classe.csv"}, Command::ImportCsv, "", 0, 0, {}},
    };
    for (const Case& c : cases) {
        const Options o = parse_options(c.args);
        const std::string what = c.args.join(' ').toStdString();
        // Checked first, with the whole command line in the message, since a refused line would
        // make the other fields meaningless.
        EXPECT_TRUE(o.error.isEmpty()) << what << ": " << o.error.toStdString();
        EXPECT_EQ(o.command, c.command) << what;
        // A missing bank and an empty one look the same here. That loses nothing, because an empty
        // value is refused as an error, as the next test shows.
        EXPECT_EQ(o.bank.value_or(QString()), c.bank) << what;
        EXPECT_EQ(o.act, c.act) << what;
        EXPECT_EQ(o.bias, c.bias) << what;
        EXPECT_EQ(o.game_args(), c.game) << what;
    }
    // The platform option and its value are set aside for Qt as two separate arguments, in the
    // form they were given.
    EXPECT_EQ(parse_options({"-platform", "offscreen"}).qt_args, (QStringList {"-platform", "offscreen"}));
}

// The whole message is compared, so a change of wording in the parser has to be made here too. An
// unknown option is quoted as typed, with its value.
TEST(Options, MalformedCommandLinesAreRefusedWithAReason) {
    struct Case {
        QStringList args;
        const char* error;
    };
    // An absent value and an empty one have different messages, and an empty separate argument
    // counts as empty, not as absent. Two commands are named in the order they were typed: --show
    // then --check, or the reverse. For --today the limits are tried from both sides with -1 and
    // 1000000001, and 99999999999, too large for a 32-bit integer, must be refused like the others
    // and not wrap round to a valid day.
    const std::vector<Case> cases = {
        {{"--bank="}, "L’option --bank attend une valeur non vide."},
        {{"--bank"}, "L’option --bank attend une valeur."},
        {{"--audit", "--bank", ""}, "L’option --bank attend une valeur non vide."},
        {{"--save="}, "L’option --save attend une valeur non vide."},
        {{"--seed="}, "L’option --seed attend une valeur non vide."},
        {{"--banque=a.json"}, "Option inconnue : --banque=a.json (voir --help)."},
        {{"ma_banque.json"}, "Option inconnue : ma_banque.json (voir --help)."},
        {{"--touch=1"}, "L’option --touch ne prend pas de valeur."},
        {{"--audit", "--run"}, "Une seule commande à la fois : --audit et --run."},
        {{"--show=a", "--check"}, "Une seule commande à la fois : --show et --check."},
        {{"--check", "--show=a"}, "Une seule commande à la fois : --check et --show."},
        {{"--show="}, "L’option --show attend une valeur non vide."},
        {{"--import-csv=a.csv", "--show=b"}, "Une seule commande à la fois : --import-csv et --show."},
        {{"--run", "--act=4"}, "Option invalide : --act attend 0 à 3, pas « 4 »."},
        {{"--run", "--bias=deux"}, "Option invalide : --bias attend -1, 0 ou 1, pas « deux »."},
        {{"-platform"}, "L’option -platform attend une valeur."},
        {{"--save=test_a.cfg", "--today=abc"},
         "Option invalide : --today attend un nombre de jours de 0 à 1000000000, pas « abc »."},
        {{"--save=test_a.cfg", "--today=-1"},
         "Option invalide : --today attend un nombre de jours de 0 à 1000000000, pas « -1 »."},
        {{"--save=test_a.cfg", "--today", "1000000001"},
         "Option invalide : --today attend un nombre de jours de 0 à 1000000000, pas « 1000000001 »."},
        {{"--today=99999999999"}, "Option invalide : --today attend un nombre de jours de 0 à 1000000000, pas « 99999999999 »."},
        {{"--today=5", "--today=2,5"}, "Option invalide : --today attend un nombre de jours de 0 à 1000000000, pas « 2,5 »."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_options(c.args).error, QString::fromUtf8(c.error)) << c.args.join(' ').toStdString();
}

// The two flags say which display servers are available, and the function returns a reason only
// when no window can open.
TEST(Options, AWindowNeedsADisplay) {
    struct Case {
        const char* platform;
        bool x11;
        bool wayland;
        bool opens;
    };
    // With no platform named, either server will do. A named one needs its own: xcb fails with
    // Wayland alone, and wayland fails with X11 alone. The name wayland-egl is treated like
    // wayland. The offscreen and minimal platforms need no server at all.
    const Case cases[] = {
        {"", false, false, false},          {"", true, false, true},           {"", false, true, true},
        {"xcb", false, true, false},        {"xcb", true, false, true},        {"wayland", true, false, false},
        {"wayland-egl", false, true, true}, {"offscreen", false, false, true}, {"minimal", false, false, true},
    };
    // The function reports a refusal, so the result is negated to match the table's "opens"
    // column.
    for (const Case& c : cases)
        EXPECT_EQ(!korvane::no_display_reason(QString::fromUtf8(c.platform), c.x11, c.wayland).has_value(), c.opens)
            << c.platform << " " << c.x11 << " " << c.wayland;
    // The same input as the first row, this time for the wording: the reason has to mention the
    // screen.
    EXPECT_TRUE(korvane::no_display_reason({}, false, false)->contains(u"écran"));
}

// The tools-only program (a build without the window) shares the parser and the help, but its help must
// not promise a window or the options only the game reads.
TEST(Options, EachProgramsHelpSaysOnlyWhatItDoes) {
    using korvane::Program;
    using korvane::usage_text;
    const QString game = usage_text(Program::Game);
    const QString tools = usage_text(Program::ToolsOnly);
    // These belong to the part both programs share, so each one is looked for in both texts. An
    // option added to the shared parser should be added here.
    for (const QString& command : {QStringLiteral("--check"), QStringLiteral("--audit"), QStringLiteral("--run"),
                                   QStringLiteral("--bank="), QStringLiteral("--help"), QStringLiteral("--version")}) {
        EXPECT_TRUE(game.contains(command)) << command.toStdString();
        EXPECT_TRUE(tools.contains(command)) << command.toStdString();
    }
    // The last entry is a phrase and not an option: the sentence about opening a window must be
    // missing from the tools' help as well.
    for (const QString& game_only : {QStringLiteral("--touch"), QStringLiteral("--save="), QStringLiteral("--today="),
                                     QStringLiteral("ouvre le jeu dans une fenêtre")}) {
        EXPECT_TRUE(game.contains(game_only)) << game_only.toStdString();
        EXPECT_FALSE(tools.contains(game_only)) << game_only.toStdString();
    }
    EXPECT_TRUE(tools.contains(QStringLiteral("construit sans fenêtre")));
    EXPECT_EQ(usage_text(), game);  // the game's help by default, as before
}
