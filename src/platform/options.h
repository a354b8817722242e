// The program's command line, read once from argv before any application object exists, for the game
// and the windowless tools alike: one reading means an author checks and plays the same bank.
//
// Every option may be written `--name=VALUE` or `--name VALUE`; when one is given twice the last one
// counts; an empty value, an unknown option or two commands at once are refused with a message.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

enum class Command { Play, Audit, Run, Check, Show, ImportCsv, Help, Version };

struct Options {
    Command command = Command::Play;
    std::optional<QString> bank;  // --bank: another bank than the shipped one
    // The tools' options.
    int act = 0;                  // --act: 0 for the general plan, 1 to 3 for a campaign act
    int bias = 0;                 // --bias: -1, 0 or 1
    std::optional<QString> seed;  // --seed
    QString show;                 // --show: the key of the item to show
    QString import_csv;           // --import-csv: the table to turn into a bank
    // The game's options, checked further where the save folder is known.
    std::optional<QString> save;   // --save
    std::optional<QString> today;  // --today
    bool touch = false;            // --touch
    // Options of Qt itself (-platform offscreen …), handed on to the application untouched.
    QStringList qt_args;

    // Empty when the command line was read; else why not, in French (the program then exits with 2).
    QString error;

    // Whether the command runs without a window, on a core application of its own.
    bool windowless() const { return command != Command::Play; }
    // The game's own options in their one canonical form, as the window's start-up reads them.
    QStringList game_args() const;
};

// `args` without the program name.
Options parse_options(const QStringList& args);
// The same from main()'s argv, decoded from the local encoding; needs no application object.
Options parse_options(int argc, char** argv);

// Which program reads the command line: the game, or the tools-only program of a build without the
// window (KORVANE_UI=OFF), which has the same name and options but cannot play.
enum class Program { Game, ToolsOnly };

// The French usage text of --help; the tools-only program's leaves out what only the window does.
QString usage_text(Program program = Program::Game);

// Why a window cannot be opened, or nullopt when it can: `platform` is the Qt platform asked for
// (QT_QPA_PLATFORM or -platform; empty for the default), the two flags whether DISPLAY and
// WAYLAND_DISPLAY are set. Checked before the window's application exists, since Qt aborts the
// process when no platform plugin can start.
std::optional<QString> no_display_reason(const QString& platform, bool has_x11, bool has_wayland);

}  // namespace korvane
