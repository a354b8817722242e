#include "main/screens/progress_screen.h"
#include "main/menu_widgets.h"
#include "main/screens/library_screen.h"

#include "common/wording.h"
#include "game/progress_lines.h"
#include "kit/ui/chart.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QDate>
#include <QDateTime>
#include <QQuickItem>

namespace korvane::screens {

using namespace kit;

namespace {

// A line of the charts' legends, axes and rows: monospaced like the headings, but following the text size.
QQuickItem* chart_line(const QString& text, Rgb color, QQuickItem* parent) { return mono(text, 14, color, true, parent); }

// The heights of the charts at the smallest text size; they grow with it.
constexpr int WEEK_CHART_H = 130;
constexpr int SHARE_BAR_H = 12;

QString short_date(int day) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(day) * 86400, Qt::UTC).date().toString(QStringLiteral("dd/MM"));
}

QQuickItem* card(const char* name, QQuickItem* parent) {
    QQuickItem* c = panel(style(C_PANEL, C_CYAN, 3, 0, 14, true), parent, 8);
    kit::fill_width(c);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// What the weeks of a chart run over, under it.
void week_axis(const ProgressFigures& f, QQuickItem* parent) {
    if (f.weeks.empty()) return;
    const QString from = short_date(f.weeks.front().first_day);
    const QString to = short_date(f.weeks.back().first_day);
    chart_line(f.weeks.size() == 1
                   ? QStringLiteral("UNE SEMAINE, CELLE DU %1").arg(from)
                   : QStringLiteral("%1 SEMAINES, DE CELLE DU %2 À CELLE DU %3").arg(f.weeks.size()).arg(from, to),
               C_DIM, parent);
}

QQuickItem* discernment_card(const ProgressFigures& f, QQuickItem* parent) {
    QQuickItem* c = card("discernment", parent);
    menu::small_line(QStringLiteral("DISCERNEMENT PAR SEMAINE, DE 0 À 100 %"), C_CYAN, c);
    QQuickItem* legend = flow(c, 16);
    kit::fill_width(legend);
    chart_line(QStringLiteral("● ATTAQUES RECONNUES"), C_PINK, legend);
    chart_line(QStringLiteral("■ DEMANDES LÉGITIMES RECONNUES (TIRETS)"), C_CYAN, legend);
    if (!f.weeks.empty()) {
        ChartSeries attacks {C_PINK, {}}, legit {C_CYAN, {}, true};
        for (const WeekFigures& w : f.weeks) {
            attacks.values.push_back(w.attacks_share());
            legit.values.push_back(w.legit_share());
        }
        line_chart({attacks, legit}, WEEK_CHART_H, c)->setObjectName(QStringLiteral("discernment_chart"));
        week_axis(f, c);
    }
    for (const QString& line : discernment_summary(f)) menu::body(line, C_WHITE, c);
    return c;
}

QQuickItem* balance_card(const ProgressFigures& f, QQuickItem* parent) {
    QQuickItem* c = card("balance", parent);
    menu::small_line(QStringLiteral("ÉQUILIBRE : ATTAQUES MANQUÉES OU FAUSSES ALERTES"), C_CYAN, c);
    QQuickItem* legend = flow(c, 16);
    kit::fill_width(legend);
    chart_line(QStringLiteral("■ AU-DESSUS : VERS « ATTAQUE »"), C_PINK, legend);
    chart_line(QStringLiteral("■ AU-DESSOUS : VERS « LÉGITIME »"), C_CYAN, legend);
    if (!f.weeks.empty()) {
        std::vector<std::optional<double>> leans;
        for (const WeekFigures& w : f.weeks) leans.push_back(w.lean());
        signed_bars(leans, C_PINK, C_CYAN, WEEK_CHART_H, c)->setObjectName(QStringLiteral("balance_chart"));
        week_axis(f, c);
    }
    menu::body(lean_line(f), C_WHITE, c)->setObjectName(QStringLiteral("lean"));
    menu::body(trend_line(f), C_DIM, c)->setObjectName(QStringLiteral("trend"));
    return c;
}

QQuickItem* calibration_card(const ProgressFigures& f, QQuickItem* parent) {
    QQuickItem* c = card("calibration", parent);
    menu::small_line(QStringLiteral("CONFIANCE : COMBIEN DE FOIS TU AVAIS RAISON"), C_CYAN, c);
    const Rgb colors[CONFIDENCE_LEVELS] = {C_DIM, C_CYAN, C_YELLOW};
    for (int level = 0; level < CONFIDENCE_LEVELS; ++level) {
        const Tally& t = f.calibration[static_cast<std::size_t>(level)];
        menu::body(calibration_line(f, level), C_WHITE, c)->setObjectName(QStringLiteral("level_%1").arg(level));
        share_bar(t.seen > 0 ? static_cast<double>(t.ok) / t.seen : 0.0, colors[level], SHARE_BAR_H, c);
    }
    menu::body(calibrated_line(f), C_DIM, c)->setObjectName(QStringLiteral("calibrated"));
    return c;
}

QQuickItem* work_card(const Bank& bank, const ProgressFigures& f, const ProgressActions& a, QQuickItem* parent) {
    QQuickItem* c = card("to_work", parent);
    menu::small_line(QStringLiteral("À TRAVAILLER ENSUITE"), C_CYAN, c);
    if (f.to_work.isEmpty())
        menu::body(QStringLiteral("Toutes les familles de la banque sont maîtrisées sur cette période."), C_GREEN, c);
    QQuickItem* next = flow(c, 10);
    kit::fill_width(next);
    int n = 0;
    for (const QString& key : f.to_work) {
        const Family* fam = bank.families.find(key);
        QQuickItem* b =
            menu::compact_button(QStringLiteral("Famille %1 — %2").arg(key, fam ? fam->name : QString()), C_YELLOW, 17, next);
        b->setObjectName(QStringLiteral("work_%1").arg(n++));
        on_press(b, [open = a.family, key] { open(key); });
    }
    return c;
}

// Every family's mastery, a line and a bar each; in two columns on a wide window.
QQuickItem* mastery_card(const Bank& bank, const ProgressFigures& f, bool wide, QQuickItem* parent) {
    QQuickItem* c = card("families", parent);
    menu::small_line(QStringLiteral("MAÎTRISE PAR FAMILLE"), C_CYAN, c);
    QQuickItem* rows = wide ? grid(2, c, 14) : column(c, 8);
    kit::fill_width(rows);
    for (const FamilyFigure& ff : f.families) {
        QQuickItem* one = column(nullptr, 4);
        const Family* fam = bank.families.find(ff.key);
        // Over thirty days, a family without answers may well have been played before them.
        const QString said = ff.mastery.seen == 0 && f.span == ProgressSpan::LastThirtyDays
                                 ? QStringLiteral("AUCUNE RÉPONSE CES 30 JOURS")
                                 : mastery_text(ff.mastery);
        chart_line(QStringLiteral("FAMILLE %1 — %2 · %3").arg(ff.key, fam ? fam->name.toUpper() : QString(), said),
                   ff.mastery.seen > 0 ? C_WHITE : C_DIM, one);
        const double share =
            ff.mastery.seen > 0 ? static_cast<double>(ff.mastery.ok) / static_cast<double>(ff.mastery.seen) : 0.0;
        share_bar(share, mastered(ff.mastery) ? C_GREEN : C_YELLOW, SHARE_BAR_H / 2 + 2, one);
        if (wide) {
            hold_in_column(one, rows);
        } else {
            kit::fill_width(one);
            place(one, rows);
        }
    }
    return c;
}

}  // namespace

QQuickItem* progress_screen(const ProgressView& v, const ProgressActions& a) {
    const ProgressFigures& f = v.figures;
    QQuickItem* page = margin(40, 10, 40, 10);
    QQuickItem* stack = column(page, 8);
    kit::fill_height(stack);
    title(QStringLiteral("Tes progrès"), 44, C_YELLOW, C_MAGENTA, false, stack);
    QString head = streak_line(v.streak);
    if (v.streak.best > 0)
        head += QStringLiteral("  //  RECORD : %1").arg(counted(v.streak.best, QStringLiteral("JOUR"), QStringLiteral("JOURS")));
    menu::small_line(head, C_CYAN, stack)->setObjectName(QStringLiteral("streak"));

    QQuickItem* spans = flow(stack, 10);
    kit::fill_width(spans);
    const bool all = f.span == ProgressSpan::All;
    QQuickItem* all_btn = toggle(QStringLiteral("Toute ta progression"), all, spans);
    all_btn->setObjectName(QStringLiteral("span_all"));
    on_press(all_btn, [a] { a.span(ProgressSpan::All); });
    QQuickItem* recent_btn = toggle(QStringLiteral("Les 30 derniers jours"), !all, spans);
    recent_btn->setObjectName(QStringLiteral("span_recent"));
    on_press(recent_btn, [a] { a.span(ProgressSpan::LastThirtyDays); });
    kit::set_checkable(all_btn, true);
    kit::set_checked(all_btn, all);
    kit::set_checkable(recent_btn, true);
    kit::set_checked(recent_btn, !all);

    QQuickItem* list = column(nullptr, 12);
    // Said once, so that no figure passes for what it is not: the dated figures begin with the journal.
    menu::small_line(
        all ? QStringLiteral("COURBES ET CONFIANCE : LES JOURS JOUÉS DEPUIS QUE LE JEU LES NOTE  //  MAÎTRISE : "
                             "TOUTES TES RÉPONSES, COMME DANS LA BIBLIOTHÈQUE")
            : QStringLiteral("DU %1 AU %2, AUJOURD’HUI COMPRIS").arg(short_date(f.first_day), short_date(f.last_day)),
        C_DIM, list)
        ->setObjectName(QStringLiteral("sources"));
    if (v.wide) {
        kit::side_by_side({discernment_card(f, nullptr), balance_card(f, nullptr)}, 16, list);
        kit::side_by_side({calibration_card(f, nullptr), work_card(v.bank, f, a, nullptr)}, 16, list);
    } else {
        discernment_card(f, list);
        balance_card(f, list);
        calibration_card(f, list);
        work_card(v.bank, f, a, list);
    }
    mastery_card(v.bank, f, v.wide, list);
    QQuickItem* area = scroll(list, 120, stack);
    area->setObjectName(QStringLiteral("progress_scroll"));
    kit::set_accessible_name(area, QStringLiteral("Tes progrès"));

    menu::back_row(stack, C_YELLOW, a.back);
    return page;
}

}  // namespace korvane::screens
