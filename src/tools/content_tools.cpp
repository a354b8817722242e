#include "tools/content_tools.h"

#include "bank/audit.h"
#include "bank/bank.h"
#include "bank/bank_check.h"
#include "bank/bank_format.h"
#include "bank/round_json.h"
#include "bank/run_builder.h"
#include "platform/options.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "save_data/bank_record.h"
#include "tools/csv_import.h"
#include "tools/item_preview.h"
#include "tools/mode_verdicts.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtGlobal>

namespace korvane {

namespace {

void print(QTextStream& out, const std::vector<Round>& rounds) {
    for (const Round& r : rounds) out << round_to_json(r) << '\n';
    out << round_summary_json(rounds) << '\n';
    out.flush();
}

// The check's report: warnings with their key paths, then the material of each act and the fallbacks
// of a hundred seeded runs of each mode.
void print_check(const Bank& bank, const QString& path, QTextStream& out) {
    out << "Banque acceptée : " << path << '\n';
    std::vector<Bank::Warning> warnings = bank.warnings();
    // The identifier of the guide's template (docs/modele_banque.json): a bank made from it that keeps it
    // would share its record with every other that did.
    static const QString TEMPLATE_ID = QStringLiteral("mon-devoir-blanc");
    if (bank.meta.id == TEMPLATE_ID) {
        QString near = bank_id_suggestion(bank.meta.title);
        if (near.isEmpty() || near == TEMPLATE_ID) near = QStringLiteral("maths-3e-2027");
        warnings.insert(warnings.begin(),
                        {QStringLiteral("meta.id"),
                         QStringLiteral("« %1 » est l’identifiant du modèle : toutes les banques qui le gardent partagent la "
                                        "même progression ; donnez à la vôtre un identifiant qui lui est propre, par exemple "
                                        "\"id\": \"%2\"")
                             .arg(TEMPLATE_ID, near)});
    }
    // The game's own bank keeps the player's own record wherever it is installed.
    if (bank.meta.id.isEmpty() && !paths::is_shipped_bank(path)) {
        QString near = bank_id_suggestion(bank.meta.title);
        if (near.isEmpty()) near = bank_id_suggestion(QFileInfo(path).completeBaseName());
        if (near.isEmpty()) near = QStringLiteral("ma-banque");
        warnings.insert(
            warnings.begin(),
            {QStringLiteral("meta.id"),
             QStringLiteral("absent : la progression des élèves est rangée d’après le chemin du fichier, et une copie "
                            "rangée ailleurs ou renommée repart de zéro ; donnez à la banque un identifiant qui "
                            "lui est propre, par exemple \"id\": \"%1\"")
                 .arg(near)});
    }
    for (const Bank::Warning& w : warnings)
        out << "avertissement : " << (w.path.isEmpty() ? QString() : w.path + QStringLiteral(" : ")) << w.text << '\n';
    out << warnings.size() << " avertissement(s)\n\n";

    out << "Matière par acte (éléments, légitimes, multi-tours, repérables, cachés, scénarios « most ») :\n";
    const std::vector<ActSummary> summaries = act_summaries(bank);
    for (int act = 0; act <= 3; ++act) {
        const ActSummary& s = summaries[static_cast<std::size_t>(act)];
        out << (act == 0 ? QStringLiteral("  toute la banque") : QStringLiteral("  acte %1").arg(act)) << " : " << s.items
            << " éléments, " << s.benign << " légitimes, " << s.multi << " multi-tours, " << s.spot << " repérables, " << s.hidden
            << " cachés, " << s.most << " scénarios « most »";
        if (act != 0 && s.items == 0) out << " (aucun élément : l’acte puise dans toute la banque)";
        out << '\n';
    }

    out << "\nReplis du constructeur sur 100 parties tirées de graines fixes :\n";
    const std::pair<int, const char*> modes[] = {
        {0, "partie rapide et partie du jour"}, {1, "acte 1"}, {2, "acte 2"}, {3, "acte 3"}};
    const std::vector<FallbackSummary> plans = fallback_summaries(bank, 100);
    for (const auto& [act, name] : modes) {
        const FallbackSummary& f = plans[static_cast<std::size_t>(act)];
        out << "  " << name << " : ";
        if (f.runs_with_fallbacks == 0) {
            out << "aucun repli\n";
            continue;
        }
        out << f.runs_with_fallbacks << " partie(s) sur " << f.runs << " avec replis (" << f.fallbacks
            << " manche(s) d’un autre type que prévu";
        if (f.short_runs > 0) out << ", " << f.short_runs << " partie(s) de moins de 10 manches";
        out << ")\n";
    }

    out << "\nVerdict par mode :\n";
    for (const ModeVerdict& v : mode_verdicts(bank, plans)) {
        out << "  " << v.mode << " : " << (v.playable ? "jouable comme le jeu le promet" : "pas comme le jeu le promet");
        if (!v.why.isEmpty()) out << " — " << v.why;
        out << '\n';
    }
    out.flush();
}

// Where the shipped bank was looked for, when it was not found.
QString searched_note(const Options& options) {
    if (options.bank) return {};
    const QString note = paths::data_search_note();
    return note.isEmpty() ? QString() : QLatin1Char('\n') + note;
}

// --import-csv: the bank on `out`, or the table's faults on `err` by row and column.
int import_table(const QString& path, QTextStream& out, QTextStream& err) {
    auto refuse = [&](const QString& why) {
        err << "Tableau refusé : " << path << '\n' << why << '\n';
        err.flush();
        return 1;
    };
    const QFileInfo info(path);
    if (!info.exists()) return refuse(QStringLiteral("fichier introuvable"));
    if (!info.isFile()) return refuse(QStringLiteral("pas un fichier ordinaire"));
    if (info.size() > format::FILE_MAX) return refuse(QStringLiteral("fichier de plus de %1 octets").arg(format::FILE_MAX));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("fichier illisible : ") + file.errorString());
    const QByteArray bytes = file.read(format::FILE_MAX + 1);
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError())
        return refuse(QStringLiteral("le fichier n’est pas en UTF-8 : enregistrez le tableau au format « CSV UTF-8 »"));
    const CsvImport imported = import_csv(text);
    if (!imported.errors.isEmpty()) {
        QStringList shown = imported.errors.mid(0, 40);
        if (imported.errors.size() > 40) shown << QStringLiteral("… et %1 autres fautes").arg(imported.errors.size() - 40);
        return refuse(shown.join(u'\n'));
    }
    out << QString::fromUtf8(imported.json);
    out.flush();
    return 0;
}

}  // namespace

bool asks_for_content_tool(int argc, char** argv) { return parse_options(argc, argv).windowless(); }

int run_content_tool(const Options& options, QTextStream& out, QTextStream& err, Program program) {
    if (!options.error.isEmpty()) {
        err << options.error << '\n';
        err.flush();
        return 2;
    }
    if (options.command == Command::Help) {
        out << usage_text(program);
        out.flush();
        return 0;
    }
    if (options.command == Command::Version) {
        out << "Korvane " << KORVANE_VERSION << '\n';
        out.flush();
        return 0;
    }

    if (options.command == Command::ImportCsv) return import_table(options.import_csv, out, err);

    const QString path = options.bank ? *options.bank : paths::bank_path();
    Bank bank;
    // The message goes to `err` once, rather than through the log as well.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool loaded = bank.load_file(path);
    qInstallMessageHandler(previous);
    if (!loaded) {
        err << bank.error_message() << searched_note(options) << '\n';
        err.flush();
        return 1;
    }

    if (options.command == Command::Check) {
        print_check(bank, path, out);
    } else if (options.command == Command::Show) {
        if (!print_item_preview(bank, options.show, out)) {
            err << "Élément « " << options.show << " » absent de la banque " << path
                << " : la clé est celle d’un élément de items, par exemple « " << bank.items.keys().front() << " »\n";
            err.flush();
            return 1;
        }
    } else if (options.command == Command::Audit) {
        print(out, audit_rounds(bank));
    } else {
        Random rng;
        if (options.seed) rng.seed_text(*options.seed);
        print(out, RunBuilder(bank, rng, options.bias).build_run(10, options.act));
    }
    return 0;
}

int run_content_tool(const QStringList& args, QTextStream& out, QTextStream& err, bool& handled) {
    const Options options = parse_options(args);
    handled = options.windowless() || !options.error.isEmpty();
    if (!handled) return 0;
    return run_content_tool(options, out, err);
}

}  // namespace korvane
