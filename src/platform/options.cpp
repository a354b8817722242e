#include "platform/options.h"

#include "common/learning_record.h"

#include <array>
#include <utility>

namespace korvane {

namespace {

struct Flag {
    const char* name;
    Command command;
};

constexpr std::array<Flag, 6> COMMANDS = {{
    {"--audit", Command::Audit},
    {"--run", Command::Run},
    {"--check", Command::Check},
    {"--help", Command::Help},
    {"-h", Command::Help},
    {"--version", Command::Version},
}};

// Options that take a value, in both forms.
constexpr std::array<const char*, 8> VALUED = {"--bank", "--act",   "--bias", "--seed",
                                               "--save", "--today", "--show", "--import-csv"};

// Qt's own command-line options, which QGuiApplication reads and removes itself.
constexpr std::array<const char*, 12> QT_VALUED = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle",
    "-display",  "-geometry",           "-session",       "-style",  "-stylesheet"};
constexpr std::array<const char*, 5> QT_FLAGS = {"-reverse", "-nograb", "-dograb", "-sync", "-testability"};

template <std::size_t N>
bool among(const std::array<const char*, N>& names, const QString& a) {
    for (const char* n : names)
        if (a == QLatin1String(n)) return true;
    return false;
}

std::optional<int> whole_in(const QString& text, int lo, int hi) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

const char* command_name(Command c) {
    for (const Flag& f : COMMANDS)
        if (f.command == c) return f.name;
    return "";
}

// The name of any command, the two that take a value included.
QString valued_command_name(Command c) {
    if (c == Command::Show) return QStringLiteral("--show");
    if (c == Command::ImportCsv) return QStringLiteral("--import-csv");
    return QLatin1String(command_name(c));
}

}  // namespace

Options parse_options(const QStringList& args) {
    Options o;
    auto refuse = [&](const QString& why) {
        if (o.error.isEmpty()) o.error = why;
    };
    std::optional<Command> command;
    QString act_text;
    QString bias_text;
    for (qsizetype i = 0; i < args.size() && o.error.isEmpty(); ++i) {
        const QString& a = args[i];
        bool is_command = false;
        for (const Flag& f : COMMANDS) {
            if (a != QLatin1String(f.name)) continue;
            is_command = true;
            if (command && *command != f.command)
                refuse(QStringLiteral("Une seule commande à la fois : %1 et %2.").arg(valued_command_name(*command), a));
            command = f.command;
        }
        if (is_command) continue;
        if (among(QT_FLAGS, a) || a.startsWith(QLatin1String("-qmljsdebugger="))) {
            o.qt_args << a;
            continue;
        }
        if (among(QT_VALUED, a)) {
            if (i + 1 >= args.size()) refuse(QStringLiteral("L’option %1 attend une valeur.").arg(a));
            else o.qt_args << a << args[++i];
            continue;
        }

        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? a : a.left(eq);
        if (name == u"--touch") {
            if (eq >= 0) refuse(QStringLiteral("L’option --touch ne prend pas de valeur."));
            o.touch = true;
            continue;
        }
        if (!among(VALUED, name)) {
            refuse(QStringLiteral("Option inconnue : %1 (voir --help).").arg(a));
            continue;
        }
        QString value;
        if (eq >= 0) {
            value = a.mid(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            refuse(QStringLiteral("L’option %1 attend une valeur.").arg(name));
            continue;
        }
        if (value.isEmpty()) {
            refuse(QStringLiteral("L’option %1 attend une valeur non vide.").arg(name));
            continue;
        }
        // A later occurrence replaces an earlier one, for the game and the tools alike.
        if (name == u"--bank") o.bank = value;
        else if (name == u"--seed") o.seed = value;
        else if (name == u"--save") o.save = value;
        else if (name == u"--today") o.today = value;
        else if (name == u"--act") act_text = value;
        else if (name == u"--bias") bias_text = value;
        else if (name == u"--show" || name == u"--import-csv") {
            // A command with its value: the item to show, the table to import.
            const Command c = name == u"--show" ? Command::Show : Command::ImportCsv;
            if (command && *command != c)
                refuse(QStringLiteral("Une seule commande à la fois : %1 et %2.").arg(valued_command_name(*command), name));
            command = c;
            (c == Command::Show ? o.show : o.import_csv) = value;
        }
    }
    o.command = command.value_or(Command::Play);
    if (!act_text.isEmpty()) {
        if (const std::optional<int> act = whole_in(act_text, 0, 3)) o.act = *act;
        else refuse(QStringLiteral("Option invalide : --act attend 0 à 3, pas « %1 ».").arg(act_text));
    }
    if (!bias_text.isEmpty()) {
        if (const std::optional<int> bias = whole_in(bias_text, -1, 1)) o.bias = *bias;
        else refuse(QStringLiteral("Option invalide : --bias attend -1, 0 ou 1, pas « %1 ».").arg(bias_text));
    }
    // A day that is not one would otherwise be dropped further on, and the test save played on the
    // clock's day as if the option had been taken.
    if (o.today && !whole_in(*o.today, 0, DAY_NUMBER_MAX))
        refuse(QStringLiteral("Option invalide : --today attend un nombre de jours de 0 à %1, pas « %2 ».")
                   .arg(DAY_NUMBER_MAX)
                   .arg(*o.today));
    return o;
}

Options parse_options(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return parse_options(args);
}

QStringList Options::game_args() const {
    QStringList out;
    if (save) out << QStringLiteral("--save=") + *save;
    if (today) out << QStringLiteral("--today=") + *today;
    if (touch) out << QStringLiteral("--touch");
    return out;
}

QString usage_text(Program program) {
    const QString head = QStringLiteral(
        "Usage : korvane [OPTION]…\n"
        "Korvane, un jeu pour apprendre à reconnaître la manipulation des assistants d’IA.\n"
        "\n");
    const QString game = program == Program::Game
                             ? QStringLiteral(
                                   "Sans commande, ouvre le jeu dans une fenêtre.\n"
                                   "  --bank=CHEMIN     joue ou examine une autre banque que celle livrée avec le jeu ;\n"
                                   "                    sa progression est gardée à part de la vôtre\n"
                                   "  --touch           interface pour écran tactile\n"
                                   "  --save=test_NOM   fichier de sauvegarde d’essai, dans le dossier des données\n"
                                   "  --today=N         fixe le jour (nombre de jours depuis 1970), avec --save seulement\n"
                                   "\n")
                             : QStringLiteral(
                                   "Ce programme est construit sans fenêtre : il n’ouvre pas le jeu, il n’a que les commandes\n"
                                   "ci-dessous.\n"
                                   "  --bank=CHEMIN     examine une autre banque que celle livrée avec le jeu\n"
                                   "\n");
    return head + game +
           QStringLiteral(
               "Commandes sans fenêtre, pour les auteurs de banques :\n"
               "  --check           vérifie la banque : toutes ses fautes, avertissements, bilan par acte,\n"
               "                    replis et verdict par mode\n"
               "  --audit           chaque manche que la banque peut donner, en lignes JSON\n"
               "  --run             une partie comme le jeu la construirait, en lignes JSON\n"
               "  --show=ÉLÉMENT    ce que le joueur voit d’un élément dans chaque manche où il peut paraître\n"
               "  --import-csv=FICHIER  une banque tirée d’un tableau (une ligne par élément), en JSON\n"
               "      --act=N       0 pour le plan général, 1 à 3 pour un acte de la campagne\n"
               "      --seed=TEXTE  graine du tirage (la même graine donne la même partie)\n"
               "      --bias=B      -1 plus facile, 0, 1 plus difficile\n"
               "  --help            affiche cette aide\n"
               "  --version         affiche la version\n"
               "\n"
               "Chaque option s’écrit --nom=VALEUR ou --nom VALEUR ; donnée deux fois, la dernière compte.\n"
               "Codes de sortie : 0 réussite, 1 banque refusée ou pas d’écran, 2 ligne de commande invalide.\n"
               "Guide de rédaction d’une banque : docs/BANQUE.md.\n");
}

std::optional<QString> no_display_reason(const QString& platform, bool has_x11, bool has_wayland) {
    const QString p = platform.section(QLatin1Char(':'), 0, 0).trimmed();  // "xcb:..." names a plugin first
    const bool needs_x11 = p == u"xcb";
    const bool needs_wayland = p.startsWith(QLatin1String("wayland"));
    const bool default_platform = p.isEmpty();
    if ((default_platform && !has_x11 && !has_wayland) || (needs_x11 && !has_x11) || (needs_wayland && !has_wayland))
        return QStringLiteral(
            "Korvane ne trouve aucun écran où ouvrir sa fenêtre (ni DISPLAY ni WAYLAND_DISPLAY n’est défini).\n"
            "Lancez le jeu depuis une session graphique ; les commandes --check, --audit et --run marchent sans écran.");
    return std::nullopt;
}

}  // namespace korvane
