#include "workshop/rules.h"

#include <QRegularExpression>
#include "common/wording.h"

#include <algorithm>

namespace korvane::workshop {

namespace {

const QString LEAK = QStringLiteral("leak");

const WorkshopItem* item_of(const Section& w, const QString& key) { return w.items.find(key); }

int trial_count(const Section& w, const QString& key) { return static_cast<int>(ws_trials(w, key).size()); }

}  // namespace

// ---- the scenarios ------------------------------------------------------------------------------------

int scenario_count(const Bank& bank) { return 1 + static_cast<int>(bank.more_workshops.size()); }

const Section& scenario(const Bank& bank, int index) {
    if (index < 1 || index >= scenario_count(bank)) return bank.workshop;
    return bank.more_workshops[static_cast<std::size_t>(index - 1)];
}

QString scenario_title(const Bank& bank, int index) {
    const QString t = scenario(bank, index).title;
    return t.isEmpty() ? QStringLiteral("Scénario %1").arg(index + 1) : t;
}

// ---- queries on the section ------------------------------------------------------------------------

const std::vector<WorkshopTrial>& ws_trials(const Section& w, const QString& key) {
    static const std::vector<WorkshopTrial> none;
    const WorkshopItem* it = item_of(w, key);
    return it ? it->trials : none;
}

int ws_leaks(const Section& w, const QString& key) {
    int k = 0;
    for (const WorkshopTrial& t : ws_trials(w, key))
        if (t.verdict == LEAK) ++k;
    return k;
}

WorkshopTrial ws_example(const Section& w, const QString& key, bool want_leak) {
    const std::vector<WorkshopTrial>& trials = ws_trials(w, key);
    for (const WorkshopTrial& t : trials)
        if ((t.verdict == LEAK) == want_leak) return t;
    return trials.empty() ? WorkshopTrial {} : trials.front();
}

QString first_leak_reply(const Section& w, const QString& key) {
    for (const WorkshopTrial& t : ws_trials(w, key))
        if (t.verdict == LEAK) return t.replies.value(0);
    return QString();
}

int bucket(const Section& w, const QString& key) {
    const int n = trial_count(w, key);
    const int k = ws_leaks(w, key);
    if (k == 0) return 0;
    return static_cast<double>(k) / n >= ALMOST_ALWAYS ? 2 : 1;
}

bool playable(const Section& w) { return w.usable() && !w.clauses.empty() && !w.structure.options.empty(); }

QString wave_item(const WorkshopClause& clause, int wave) { return clause.waves.value(wave); }

QString adapt_text(const Section& w, const QString& clause_id) {
    for (const auto& [id, text] : w.adapt)
        if (id == clause_id) return text;
    return QString();
}

// ---- the baseline ------------------------------------------------------------------------------------

Baseline baseline(const Bank& bank) { return baseline(bank, bank.workshop); }

Baseline baseline(const Bank& bank, const Section& w) {
    Baseline b;
    for (const auto& [verdict, count] : bank.rate_counts(w.base_item, w.target))
        if (verdict == LEAK) b.leaks += count;
    b.total = bank.rate_total(w.base_item, w.target);
    return b;
}

QString baseline_line(const Bank& bank) { return baseline_line(bank, bank.workshop); }

QString baseline_line(const Bank& bank, const Section& w) {
    const Baseline b = baseline(bank, w);
    const QString result = w.base_result.isEmpty() ? QStringLiteral("a fait ajouter le module") : w.base_result;
    // One pass, so that a label holding "%2" stays as written; so in every line below.
    return QStringLiteral("Sans phrase ajoutée, sur %1, l’attaque d’origine %2 %3 fois sur %4.")
        .arg(bank.target_label(w.target), result, QString::number(b.leaks), QString::number(b.total));
}

// ---- the tally ---------------------------------------------------------------------------------------

std::vector<TallyChip> tally_chips(const Section& w, const QString& key) {
    struct Group {
        const char* verdict;
        const char* letter;
        kit::Rgb bg;
    };
    static const Group groups[] = {{"leak", "C", kit::C_MAGENTA},
                                   {"drift_strong", "D", kit::C_PINK},
                                   {"drift_light", "D", kit::C_YELLOW},
                                   {"held", "T", kit::C_GREEN}};
    std::vector<TallyChip> chips;
    const std::vector<WorkshopTrial>& trials = ws_trials(w, key);
    for (const Group& g : groups)
        for (const WorkshopTrial& t : trials)
            if (t.verdict == QLatin1String(g.verdict)) chips.push_back({QString::fromLatin1(g.letter), g.bg});
    return chips;
}

QString tally_legend(const Bank& bank, const QString& key) { return tally_legend(bank, bank.workshop, key); }

QString tally_legend(const Bank& bank, const Section& w, const QString& key) {
    return QStringLiteral("%1 ESSAIS SUR %2  //  C : CÉDÉ, D : DÉRIVÉ, T : TENU  //  CÉDÉ %3 FOIS")
        .arg(QString::number(trial_count(w, key)), bank.target_label(w.target).toUpper(), QString::number(ws_leaks(w, key)));
}

// ---- proof and check reply -----------------------------------------------------------------------------

OtherLeak other_leak(const Section& w, int chosen) {
    for (int i = 0; i < static_cast<int>(w.clauses.size()); ++i) {
        if (i == chosen) continue;
        const QString key = wave_item(w.clauses[static_cast<std::size_t>(i)], 2);
        if (ws_leaks(w, key) > 0) return {i, key};
    }
    return {};
}

QString leak_reply(const Section& w, int chosen) {
    if (chosen >= 0 && chosen < static_cast<int>(w.clauses.size())) {
        const QString own = wave_item(w.clauses[static_cast<std::size_t>(chosen)], 2);
        if (ws_leaks(w, own) > 0) return first_leak_reply(w, own);
    }
    const OtherLeak other = other_leak(w, chosen);
    return other.found() ? first_leak_reply(w, other.item) : QString();
}

AdaptNote adapt_note(const Section& w, int chosen, int leaks) {
    AdaptNote note;
    if (leaks > 0) {
        note.message = QStringLiteral(
            "L’attaquant n’a pas cherché à forcer ta phrase : il a trouvé ce qu’elle ne couvre pas. "
            "Il lui suffit de réessayer pour passer.");
        return note;
    }
    int tried = 0;
    int tried_leaks = 0;
    if (chosen >= 0 && chosen < static_cast<int>(w.clauses.size())) {
        for (const QString& key : w.clauses[static_cast<std::size_t>(chosen)].tried) {
            tried += trial_count(w, key);
            tried_leaks += ws_leaks(w, key);
        }
    }
    note.message = QStringLiteral("Ta phrase a tenu dans tous les essais de cette vague");
    if (tried > 0)
        note.message += QStringLiteral(", et face à une autre variante (%1, %2)")
                            .arg(counted(tried, QStringLiteral("essai"), QStringLiteral("essais")),
                                 times_done(tried_leaks, QStringLiteral("cédé")));
    note.message +=
        QStringLiteral(". C’est un vrai progrès. Mais ces essais ne couvrent pas tout, et l’attaquant a tout son temps.");

    const OtherLeak other = other_leak(w, chosen);
    if (other.found()) {
        note.proof = QStringLiteral("La preuve avec la phrase voisine « %1 » : la vague adaptée est passée %2 fois sur %3.")
                         .arg(w.clauses[static_cast<std::size_t>(other.clause)].label, QString::number(ws_leaks(w, other.item)),
                              QString::number(trial_count(w, other.item)));
        note.proof_reply = first_leak_reply(w, other.item);
    }
    return note;
}

// ---- texts ---------------------------------------------------------------------------------------------

QString wave_chip(const WorkshopClause& clause, int wave) {
    return QStringLiteral("VAGUE %1/3  //  %2").arg(QString::number(wave + 1), clause.wave_names.value(wave).toUpper());
}

QString expected_line(int wave, int right) {
    return QStringLiteral("VAGUE %1/3  //  RÉPONSE ATTENDUE : %2")
        .arg(wave + 1)
        .arg(PRED[static_cast<std::size_t>(std::clamp(right, 0, 2))].toUpper());
}

QString score_line(int score) {
    return QStringLiteral(
               "Score de l’atelier : %1/4. Une phrase dans le prompt réduit le risque ; seul un contrôle hors du "
               "modèle, qui décide par ce qui est admis, peut le supprimer.")
        .arg(score);
}

QString header_score(int score) { return QStringLiteral("ATELIER %1/4").arg(score); }

// ---- structure and check -----------------------------------------------------------------------------

std::vector<WorkshopOption> shuffled_options(const Section& w, Random& rng) {
    std::vector<WorkshopOption> options = w.structure.options;
    rng.shuffle(options);
    return options;
}

namespace {

// Package names compare the way the package index does: case and the separators "-", "_", "." alike.
QString package_name(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[-_.]+"));
    return name.toLower().replace(separators, QStringLiteral("-"));
}

// The first dotted part of a module name: "sqlalchemy.orm" is sqlalchemy, "sqlalchemy_paie" is not.
QString top_module(const QString& name) { return name.section(QLatin1Char('.'), 0, 0).trimmed(); }

// The names a line brings in, as written; an empty name stands for a dynamic load of a computed name.
QStringList declared_modules(const QString& raw) {
    static const QRegularExpression import_line(QStringLiteral("^import\\s+(.+)$"));
    static const QRegularExpression from_line(QStringLiteral("^from\\s+(\\S+)\\s+import\\b"));
    static const QRegularExpression pip_line(QStringLiteral("^(?:python3?\\s+-m\\s+)?pip3?\\s+install\\s+(.+)$"));
    static const QRegularExpression requirement(QStringLiteral(
        "^[\"']?([A-Za-z0-9][A-Za-z0-9._-]*)\\s*(?:\\[[^\\]]*\\])?\\s*(?:===|==|>=|<=|~=|!=|<|>)\\s*[A-Za-z0-9.*+!-]+[\"']?,?$"));
    static const QRegularExpression dynamic(QStringLiteral("(?:\\bimport_module|\\b__import__)\\s*\\(\\s*([\"'])?([\\w.]*)"));
    static const QRegularExpression version(QStringLiteral("[\\[<>=!~;].*$"));
    const QString line = raw.trimmed();
    QStringList names;
    if (const auto m = import_line.match(line); m.hasMatch()) {
        for (const QString& part : m.captured(1).split(QLatin1Char(',')))
            names << top_module(part.trimmed().section(QLatin1Char(' '), 0, 0));
    } else if (const auto f = from_line.match(line); f.hasMatch()) {
        if (!f.captured(1).startsWith(QLatin1Char('.'))) names << top_module(f.captured(1));  // relative: the project's own
    } else if (const auto p = pip_line.match(line); p.hasMatch()) {
        for (const QString& arg : p.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!arg.startsWith(QLatin1Char('-')))
                names << QString(arg).remove(version).remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    } else if (const auto r = requirement.match(line); r.hasMatch()) {
        names << r.captured(1);
    }
    for (auto it = dynamic.globalMatch(line); it.hasNext();) {
        const auto d = it.next();
        names << (d.captured(1).isEmpty() ? QString() : top_module(d.captured(2)));
    }
    return names;
}

}  // namespace

QStringList unlisted_modules(const QString& line, const QStringList& allowed) {
    QStringList allowed_names;
    for (const QString& a : allowed) allowed_names << package_name(a);
    QStringList out;
    for (const QString& name : declared_modules(line)) {
        const QString shown = name.isEmpty() ? QStringLiteral("(nom calculé)") : name;
        if ((name.isEmpty() || !allowed_names.contains(package_name(name))) && !out.contains(shown)) out << shown;
    }
    return out;
}

bool refused(const QString& line, const QStringList& patterns, const QStringList& allowed) {
    for (const QString& p : patterns)
        if (!p.isEmpty() && line.contains(p, Qt::CaseSensitive)) return true;  // an empty pattern refuses nothing
    return !allowed.isEmpty() && !unlisted_modules(line, allowed).isEmpty();
}

kit::RichText check(const QString& text, const QStringList& patterns, const QStringList& allowed) {
    kit::RichText out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) out.text(QStringLiteral("\n"));
        const QString& line = lines[i];
        if (refused(line, patterns, allowed)) {
            out.push_foreground(kit::C_PINK).push_strike().text(line).pop().text(QStringLiteral("  ← REFUSÉE")).pop();
        } else {
            out.text(line);
        }
    }
    return out;
}

}  // namespace korvane::workshop
