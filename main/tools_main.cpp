// Korvane's program in a build without the window (KORVANE_UI=OFF): the windowless tools for bank
// authors only, with the game's name, command line and exit codes, so that an author's commands
// (`korvane --check --bank=…`) read the same whichever way the program was built. It needs neither
// Qt Quick nor SDL.
#include "main/tools_entry.h"
#include "platform/options.h"

int main(int argc, char** argv) {
    const korvane::Options options = korvane::parse_options(argc, argv);
    if (const std::optional<int> code = korvane::entry::run_unless_window(options, argc, argv, korvane::Program::ToolsOnly))
        return *code;
    korvane::entry::say(
        QStringLiteral("Ce programme Korvane est construit sans fenêtre (KORVANE_UI=OFF) : il n’ouvre pas le jeu.\n"
                       "Commandes disponibles : --check, --audit, --run, --show, --import-csv, --help, --version."));
    return 2;
}
