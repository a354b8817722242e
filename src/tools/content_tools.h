// Windowless tools for content authors, run from the game's command line:
//   --check                               the bank checked: its warnings, its material per act, and
//                                         which modes would need the run builder's fallbacks
//   --audit                               every round the bank can give (the audit list)
//   --run [--act=N] [--seed=TEXT] [--bias=B]   one run as the game would build it
//   --show=ITEM                           what a player sees of one item in each round it can give
//   --help, --version
// They read the shipped bank, or the one named by --bank=PATH; --audit and --run print one JSON object
// per round followed by a summary line counting the rounds of each type.
#pragma once

#include "platform/options.h"

#include <QStringList>
#include <QTextStream>

namespace korvane {

// Whether the raw command line asks for one of the tools, read before any application object exists.
bool asks_for_content_tool(int argc, char** argv);

// `options` read from the command line. The result is the exit code: 0 done (for --check: the bank is
// accepted), 1 bank refused (its message written to `err`) or, for --show, no such item, 2 a malformed
// command line.
// `program` chooses the --help text.
int run_content_tool(const Options& options, QTextStream& out, QTextStream& err, Program program = Program::Game);

// The same from the user arguments (without the program name). `handled` becomes true when they ask for
// a tool or are malformed; when it is false nothing was read or written and the result is 0.
int run_content_tool(const QStringList& args, QTextStream& out, QTextStream& err, bool& handled);

}  // namespace korvane
