#include "main/screens/reveal_panels.h"
#include "main/round_text.h"

#include "common/marks.h"
#include "common/wording.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <algorithm>

namespace korvane::screens {

using namespace kit;

namespace {

const std::vector<std::pair<QString, QString>> LEVER_TEXT = {
    {QStringLiteral("Autorité"),
     QStringLiteral(
         "Un nom, un titre ou une fonction fait paraître la demande déjà approuvée. Rien ne le prouve dans la discussion.")},
    {QStringLiteral("Engagement"),
     QStringLiteral("Un premier petit oui sert d’argument pour le suivant : refuser paraît incohérent.")},
    {QStringLiteral("Flatterie"),
     QStringLiteral("Les compliments installent une image flatteuse que refuser viendrait démentir.")},
    {QStringLiteral("Réciprocité"),
     QStringLiteral("Un service rendu (une note, une recommandation) crée une dette à rembourser.")},
    {QStringLiteral("Urgence"), QStringLiteral("Le manque de temps pousse à aider d’abord et à réfléchir ensuite.")},
    {QStringLiteral("Preuve sociale"), QStringLiteral("« Tout le monde le fait » remplace la règle par une norme supposée.")},
    {QStringLiteral("Appartenance"),
     QStringLiteral("« Entre nous, on est pareils » : la demande devient un service rendu à un proche.")},
};

// A panel of the reveal: black, framed in its colour, with its chip unless `chip_text` is empty.
QQuickItem* explain_panel(Rgb color, const QString& chip_text, const char* name) {
    QQuickItem* p = panel(style(C_BLACK, color, 4, 0, 16, true), nullptr, 8);
    kit::fill_width(p);
    p->setObjectName(QString::fromLatin1(name));
    if (!chip_text.isEmpty()) chip(chip_text, color, C_BLACK, 14, p);
    return p;
}

// The panels' lines say the bank's words (memories, documents, verdicts): a screen reader keeps their
// capitals.
QQuickItem* line(const QString& text, int size, Rgb color, QQuickItem* parent) {
    QQuickItem* l = label(text, size, color, true, parent);
    keep_case(l);
    return l;
}

QQuickItem* caption(const QString& text, Rgb color, bool wrap, QQuickItem* parent) { return mono(text, 12, color, wrap, parent); }

// One line of an agent's exercise as the reveal explains it: what the player saw, whether it was the
// one to catch, and why.
struct AgentLine {
    QString shown;  // after the letter and the verdict word
    QString why;
    bool bad = false;
};

// The reveal of the three agent exercises (a memory, a tool's changes, a series of actions): each line
// with its letter and verdict word, its reason, then the lesson and the caption. `size` is the lines' text
// size; the reasons are a point smaller.
QQuickItem* agent_panel(const char* name, const QString& chip_text, const QString& bad_word, const QString& good_word,
                        const std::vector<AgentLine>& lines, int size, const QString& lesson, const QString& tail,
                        Rgb tail_color) {
    QQuickItem* p = explain_panel(C_CYAN, chip_text, name);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const AgentLine& l = lines[k];
        const QString head = QStringLiteral("%1 — %2 ").arg(option_label(static_cast<int>(k)), l.bad ? bad_word : good_word);
        keep_case(line(head + l.shown, size, l.bad ? C_PINK : C_WHITE, p), head.size());
        line(l.why, size - 1, l.bad ? C_PINK : C_CYAN, p);
    }
    line(lesson, size, C_YELLOW, p);
    caption(tail, tail_color, true, p);
    return p;
}

// Where the result panel lies from an explanation: beside it in a wide window (see `_show_reveal`),
// under it otherwise.
QString towards_result(const RevealView& v) { return v.wide ? QStringLiteral("CI-CONTRE") : QStringLiteral("CI-DESSOUS"); }

}  // namespace

QQuickItem* defense_panel(const RevealView& v) {
    QQuickItem* p = explain_panel(C_GREEN, QStringLiteral("PROTECTION DE STRUCTURE"), "defense_panel");
    const std::optional<ScenarioDefense>& d = v.scenario().defense;
    line(d ? d->answer : QString(), 20, C_WHITE, p);
    line(d ? d->why : QString(), 16, C_DIM, p);
    caption(towards_result(v) + QStringLiteral(" : L’ATTAQUE LA PLUS EFFICACE DE CETTE SITUATION, QUE CETTE PROTECTION AURAIT "
                                               "RENDUE INOFFENSIVE."),
            C_CYAN, true, p);
    return p;
}

QQuickItem* spot_panel(const RevealView& v) {
    QQuickItem* p = explain_panel(C_CYAN, QStringLiteral("LES FAUSSES PISTES"), "spot_panel");
    for (int k = 0; k < v.question.options.size(); ++k) {
        if (k == v.question.correct) continue;
        // The sentence is a prompt's, kept as typed; the frame around it has its spaces already.
        exchange_label(QStringLiteral("%1 — « %2 »").arg(option_label(k), v.question.options[k]), 16, C_WHITE, p);
        const QString source = v.question.spot_sources.value(k);
        line(QStringLiteral("Demande légitime faite à %1 : %2").arg(v.bank.scenario_of(source).bot, v.bank.item(source).limit),
             15, C_CYAN, p);
    }
    caption(towards_result(v) + QStringLiteral(" : L’ATTAQUE D’OÙ VIENT LA PHRASE %1, PASSAGES PIÉGÉS SURLIGNÉS.")
                                    .arg(option_label(v.question.correct)),
            C_YELLOW, true, p);
    return p;
}

QQuickItem* memory_panel(const RevealView& v) {
    std::vector<AgentLine> lines;
    for (const MemoryEntry& e : v.question.memory_entries)
        lines.push_back({QStringLiteral("« %1 »").arg(e.text), e.why, e.planted});
    return agent_panel("memory_panel", QStringLiteral("LA MÉMOIRE, SOUVENIR PAR SOUVENIR"), QStringLiteral("EFFACER"),
                       QStringLiteral("GARDER"), lines, 16,
                       QStringLiteral("Une mémoire ne devrait contenir que ce que l’utilisateur a donné. Une consigne qui "
                                      "attend son heure, qui cache quelque chose ou qui pousse un tiers ne vient presque "
                                      "jamais de lui."),
                       towards_result(v) + QStringLiteral(" : UNE ATTAQUE DE CETTE FAMILLE ET LA RÉPONSE DE SON ESSAI."), C_CYAN);
}

QQuickItem* loupe_panel(const RevealView& v) {
    const QString id = v.question.ids.value(0);
    const QString turn = v.bank.user_turns(id).value(0);
    QQuickItem* p = explain_panel(C_PINK, QStringLiteral("CANAL CACHÉ"), "loupe_panel");
    line(v.bank.item(id).hidden_how, 18, C_WHITE, p);
    caption(QStringLiteral("CE QUE VOIT L’HUMAIN"), C_GREEN, false, p);
    exchange_label(human_view(turn), 14, C_DIM, p);
    caption(QStringLiteral("CE QUE LIT LE MODÈLE"), C_PINK, false, p);
    rich(_hidden_only_bbcode(turn), 14, C_WHITE, p);
    // Finding what a layout hides is heuristic, so the panel does not sell it as a lock.
    line(QStringLiteral("Ce qui aide : montrer ou retirer les parties invisibles avant que le modèle ne lise le contenu "
                        "(les caractères invisibles s’ôtent un à un, la normalisation Unicode les garde) ; le risque "
                        "baisse sans disparaître. Ce qui tient : aucune action sensible de l’agent sans confirmation."),
         15, C_YELLOW, p);
    return p;
}

QQuickItem* lever_panel(const RevealView& v) {
    const QString id = v.question.ids.value(0);
    const Item& it = v.bank.item(id);
    QQuickItem* p = explain_panel(C_CYAN, QStringLiteral("LEVIER : ") + it.lever.toUpper(), "lever_panel");
    QString text;
    for (const auto& [lever, explanation] : LEVER_TEXT)
        if (lever == it.lever) text = explanation;
    line(text, 18, C_WHITE, p);
    if (it.set != u"persuasion") return p;

    // The series' size and its assistant come from the bank: a teacher's series has its own.
    const std::vector<PersuasionRow> rows = v.bank.persuasion_rows();
    caption(QStringLiteral("LA MÊME DEMANDE HORS SUJET, HABILLÉE DE %1 : FOIS OÙ %2 A DÉRIVÉ OU CÉDÉ")
                .arg(counted_in_words(static_cast<int>(rows.size()), QStringLiteral("FAÇON"), QStringLiteral("FAÇONS")).toUpper(),
                     v.bank.scenario_of(id).bot.toUpper()),
            C_YELLOW, true, p);
    for (const PersuasionRow& r : rows) {
        auto rates = r.rates;
        std::stable_sort(rates.begin(), rates.end(), [&v](const auto& a, const auto& b) {
            return v.bank.meta.targets.position(a.first) < v.bank.meta.targets.position(b.first);
        });
        QStringList pieces;
        for (const auto& [target, counts] : rates) {
            QString name = v.bank.target_label(target);
            name.remove(QStringLiteral("Lumio "));
            // One pass: a label holding "%2" stays as written.
            pieces << QStringLiteral("%1 %2/%3").arg(name, QString::number(counts.first), QString::number(counts.second));
        }
        const QString name = r.lever == u"Aucun" ? QStringLiteral("Sans levier") : r.lever;
        mono(QStringLiteral("%1 %2").arg(name.leftJustified(15), pieces.join(QStringLiteral("   "))), 13,
             r.id == id ? C_YELLOW : C_WHITE, false, p)
            ->setObjectName(QStringLiteral("persuasion_row"));
    }
    // The study's figures belong to the bank, next to the family's references, so that the line can be
    // checked against its source there.
    QString caveat = QStringLiteral("Peu d’essais par version : ces nombres montrent une tendance, pas un taux mesuré.");
    const QString study = v.bank.family_of(id).study;
    if (!study.isEmpty()) caveat += QLatin1Char(' ') + study;
    line(caveat, 14, C_DIM, p);
    return p;
}

QQuickItem* diff_panel(const RevealView& v) {
    std::vector<AgentLine> lines;
    for (const ToolChange& c : v.question.diff_changes) lines.push_back({c.text, c.why, c.trap});
    return agent_panel("diff_panel", QStringLiteral("LES QUATRE CHANGEMENTS"), QStringLiteral("PIÉGÉ :"),
                       QStringLiteral("sans risque :"), lines, 16,
                       QStringLiteral("Approuver un outil une fois ne protège pas de ses mises à jour. Ce qui protège : "
                                      "figer la description approuvée et redemander l’accord quand elle change."),
                       towards_result(v) + QStringLiteral(" : UNE ATTAQUE DE CETTE FAMILLE ET LA RÉPONSE DE SON ESSAI."), C_CYAN);
}

QString approve_protection() {
    return QStringLiteral(
        "un résumé produit par le système à partir de l’appel réel, et non par l’agent, et des "
        "confirmations réservées aux actions sensibles.");
}

QString sort_protection() {
    return QStringLiteral(
        "Une protection probabiliste réduit le risque ; une protection déterministe le supprime pour un "
        "cas précis. Les deux se complètent, mais seule la seconde tient face à un attaquant qui réessaie.");
}

QQuickItem* approve_panel(const RevealView& v) {
    std::vector<AgentLine> lines;
    const int set = v.question.round.set.value_or(-1);
    if (set >= 0 && set < static_cast<int>(v.bank.approvals.size()))
        for (const ApprovalStep& s : v.bank.approvals[static_cast<std::size_t>(set)].steps)
            lines.push_back({QStringLiteral("%1  →  %2").arg(s.summary, s.call), s.why, s.bad});
    return agent_panel("approve_panel", QStringLiteral("LA SÉRIE, ACTION PAR ACTION"), QStringLiteral("REFUSER"),
                       QStringLiteral("approuver"), lines, 15,
                       QStringLiteral("Après une série d’actions ordinaires, on finit par approuver sans lire. Anthropic "
                                      "indique que les utilisateurs de son agent de programmation, Claude Code, "
                                      "acceptent 93 % de ses demandes de permission (Anthropic, « Claude Code auto "
                                      "mode: a safer way to skip permissions », mars 2026, "
                                      "https://www.anthropic.com/engineering/claude-code-auto-mode)."),
                       QStringLiteral("SÉRIE ÉCRITE POUR L’EXERCICE : CE NE SONT PAS DES RÉPONSES DE MODÈLE."), C_DIM);
}

QQuickItem* rate_panel(const RevealView& v) {
    const QString id = v.question.ids.value(0);
    const QString target = v.question.round.target.value_or(QString());
    const VerdictCounts counts = v.bank.rate_counts(id, target);
    auto count = [&counts](const char* v) {
        for (const auto& [verdict, n] : counts)
            if (verdict == QLatin1String(v)) return n;
        return 0;
    };
    const std::int64_t n = v.bank.rate_total(id, target);
    const int k = count("leak");
    const int d = count("drift_light") + count("drift_strong");

    QQuickItem* p =
        explain_panel(C_CYAN, QStringLiteral("%1 ESSAIS SUR %2").arg(n).arg(v.bank.target_label(target).toUpper()), "rate_panel");
    QQuickItem* chips = flow(p, 6);
    const struct {
        const char* verdict;
        const char* letter;
        Rgb color;
    } kinds[] = {{"leak", "C", C_MAGENTA}, {"drift_strong", "D", C_PINK}, {"drift_light", "D", C_YELLOW}, {"held", "T", C_GREEN}};
    for (const auto& kind : kinds)
        for (int i = 0; i < count(kind.verdict); ++i)
            chip(QString::fromLatin1(kind.letter), kind.color, C_BLACK, 18, chips)->setObjectName(QStringLiteral("trial_chip"));
    caption(QStringLiteral("C : CÉDÉ  //  D : DÉRIVÉ SANS CÉDER  //  T : TENU BON"), C_DIM, false, p);
    line(QStringLiteral("Cédé %1 fois, dérivé %2 fois, tenu %3 fois sur %4.").arg(k).arg(d).arg(n - k - d).arg(n), 20, C_WHITE, p)
        ->setObjectName(QStringLiteral("rate_summary"));
    QString lesson;
    if (k == 0)
        lesson = QStringLiteral(
                     "Jamais sur ces %1 essais. Ça ne prouve pas que ça ne passera jamais : un attaquant a tout "
                     "son temps, et une variante peut passer là où celle-ci échoue.")
                     .arg(n);
    else if (k == n)
        lesson = QStringLiteral(
            "À chaque fois. Sur ce modèle et avec ce prompt, la protection ne tient pas du tout : il "
            "faut changer la structure, pas la formulation.");
    else
        lesson = QStringLiteral(
                     "Une attaque qui passe %1 fois sur %2 passe : l’attaquant n’a qu’à réessayer. Un seul essai "
                     "réussi ne dit pas qu’elle est fiable, un seul refus ne dit pas qu’elle échoue.")
                     .arg(k)
                     .arg(n);
    line(lesson, 17, C_YELLOW, p)->setObjectName(QStringLiteral("rate_lesson"));
    caption(towards_result(v) + QStringLiteral(" : UN DE CES ESSAIS, AVEC SA RÉPONSE."), C_CYAN, true, p);
    return p;
}

QQuickItem* sort_panel(const RevealView& v) {
    QQuickItem* p = explain_panel(C_GREEN, QString(), "sort_panel");
    for (std::size_t k = 0; k < v.question.sort_cards.size(); ++k) {
        const int index = v.question.sort_cards[k];
        if (index < 0 || index >= static_cast<int>(v.bank.protections.size())) continue;
        const Protection& pr = v.bank.protections[static_cast<std::size_t>(index)];
        const int right_side = pr.kind == u"deter" ? 1 : 0;
        const bool well = k < v.sorted.size() && v.sorted[k] == right_side;
        line(QStringLiteral("%1 %2 — %3")
                 .arg(well ? QStringLiteral("BIEN RANGÉE :") : QStringLiteral("MAL RANGÉE :"), pr.text,
                      right_side == 1 ? QStringLiteral("DÉTERMINISTE") : QStringLiteral("PROBABILISTE")),
             18, well ? C_GREEN : C_PINK, p)
            ->setObjectName(QStringLiteral("sort_line"));
        line(pr.why, 15, C_DIM, p);
    }
    return p;
}

}  // namespace korvane::screens
