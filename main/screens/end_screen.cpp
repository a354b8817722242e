#include "main/screens/end_screen.h"
#include "main/menu_widgets.h"

#include "common/discernment.h"
#include "common/wording.h"
#include "game/review_days.h"
#include "game/round_type.h"
#include "kit/ui/frame.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>

#include <algorithm>
#include <memory>

namespace korvane::screens {

using namespace kit;

namespace {

QString day_date(int day) {
    return french_date(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(day) * 86400, Qt::UTC).date().toString(Qt::ISODate));
}

void add_lines(const QStringList& lines, Rgb color, QQuickItem* parent) {
    for (const QString& l : lines)
        if (!l.isEmpty()) menu::body(l, color, parent);
}

// The trial of an item met in the run as its round showed it: an alternative trial when the round
// played one, so that the list agrees with what the player saw. -2 when the round that held it showed no
// trial (a spot round's false lead); the shown trial, -1, when no round of the run held it.
int trial_seen(const Bank& bank, const std::vector<Round>& rounds, const QString& id) {
    for (const Round& r : rounds)
        if (r.ids.contains(id)) return bank.trial_shown(r, id);
    return -1;
}

// A control's name for screen readers, said as written: it quotes the bank's own words, whose capitals
// are theirs.
void name_as_written(QQuickItem* control, const QString& name) {
    if (auto* b = qobject_cast<ButtonBase*>(control)) b->set_accessible_name(name, true);
}

// The button at the end of a row that opens the item's reveal again, as the player saw it.
void reopen_button(const EndView& view, const EndActions& actions, const QString& id, const QString& name,
                   const std::shared_ptr<QPointer<QQuickItem>>& area, QQuickItem* parent) {
    if (!actions.reopen || !view.reopenable.contains(id)) return;
    QQuickItem* b = menu::compact_button(QStringLiteral("Revoir  ▶"), C_CYAN, 15, parent);
    b->setObjectName(name);
    kit::set_pad(b, 6);
    kit::set_border_width(b, 2);
    kit::set_shadow(b, false);
    kit::box_min_height(b, kit::touch() ? 44 : 0);
    name_as_written(b, QStringLiteral("Revoir l’explication : %1").arg(unmarked(view.bank.item(id).technique)));
    kit::align(b, Qt::AlignRight | Qt::AlignVCenter);
    on_press(b, [reopen = actions.reopen, id, name, area] {
        reopen(id, name, *area ? (*area)->property("contentY").toDouble() : 0.0);
    });
}

}  // namespace

QQuickItem* end_control(QQuickItem* page, const QString& name) {
    return page && !name.isEmpty() ? page->findChild<QQuickItem*>(name) : nullptr;
}

QQuickItem* end_screen(const EndView& view, const EndActions& actions) {
    QQuickItem* page = margin(48, 12, 48, 12);
    QQuickItem* stack = column(page, 10);
    kit::fill_height(stack);

    const double rounds = std::max<double>(1.0, static_cast<double>(view.run.rounds.size()));
    QQuickItem* rank = title(rank_of(view.run.score / rounds), 52, C_YELLOW, C_MAGENTA, false, stack);
    rank->setObjectName(QStringLiteral("rank"));
    kit::align(rank, Qt::AlignHCenter);
    if (view.records.new_record) {
        // The one moment the record line changes: it gets a plate of its own, not a word in a mono line.
        QQuickItem* plate = panel(style(C_MAGENTA, C_YELLOW, 4, 0, 10, true), stack);
        plate->setObjectName(QStringLiteral("new_record"));
        kit::align(plate, Qt::AlignHCenter);
        title(QStringLiteral("Nouveau record !"), 34, C_YELLOW, C_BLACK, false, plate);
        if (actions.pop) actions.pop(plate);
    }
    // An act opened and the badges earned are moments too: a plate of their own above the summary,
    // which still says how each was earned.
    const int badges = static_cast<int>(view.earned.size());
    QString moment;
    if (view.records.opened_act > 0) {
        moment = QStringLiteral("Acte %1 ouvert !").arg(view.records.opened_act);
        if (badges > 0)
            moment += QStringLiteral("  +  %1").arg(
                counted(badges, QStringLiteral("nouveau badge"), QStringLiteral("nouveaux badges")));
    } else if (badges > 0) {
        moment = QStringLiteral("Nouveau badge : %1").arg(view.earned.front().name);
        if (badges > 1)
            moment += QStringLiteral("  +  %1").arg(counted(badges - 1, QStringLiteral("autre"), QStringLiteral("autres")));
    }
    if (!moment.isEmpty()) {
        QQuickItem* plate = panel(style(C_VIOLET, C_GREEN, 4, 0, 10, true), stack, 4);
        plate->setObjectName(QStringLiteral("milestone"));
        kit::align(plate, Qt::AlignHCenter);
        // One line, so that the summary stays in view in the smallest window: the summary lists them all.
        kit::align(title(moment, 26, C_GREEN, C_BLACK, true, plate), Qt::AlignHCenter);
        if (actions.pop) actions.pop(plate);
    }

    QString tail;
    if (view.run.mode == RunMode::Quick)
        tail = QStringLiteral("RECORD %1").arg(format_score(view.save ? view.save->best_score : view.run.score));
    else if (view.run.mode == RunMode::Act)
        tail = QStringLiteral("ACTE %1, RECORD %2")
                   .arg(view.run.act)
                   .arg(format_score(view.save ? view.save->act_best.value(QString::number(view.run.act), 0.0) : view.run.score));
    else if (view.run.mode == RunMode::Review) tail = QStringLiteral("RÉVISION");
    else if (view.records.daily_practice)
        tail =
            QStringLiteral("PARTIE DU JOUR, %1, ENTRAÎNEMENT : SEUL LE PREMIER ESSAI DU JOUR COMPTE").arg(day_date(view.today));
    else if (view.run.mode == RunMode::First) tail = QStringLiteral("PARTIE GUIDÉE");
    else tail = QStringLiteral("PARTIE DU JOUR, %1").arg(day_date(view.today));
    QQuickItem* score_line = mono(QStringLiteral("SCORE %1/%2  //  MEILLEURE SÉRIE x%3  //  %4")
                                      .arg(format_score(view.run.score))
                                      .arg(static_cast<int>(view.run.rounds.size()))
                                      .arg(view.run.best_streak)
                                      .arg(tail),
                                  16, C_WHITE, true, stack);
    score_line->setObjectName(QStringLiteral("score_line"));
    kit::set_horizontal_alignment(score_line, Qt::AlignHCenter);

    QQuickItem* list = column(nullptr, 10);
    // The list's scroll area, made once the list is full: where the rows' buttons read how far it is scrolled.
    auto area = std::make_shared<QPointer<QQuickItem>>();
    // A wide window shows the summary beside the entries of the run; a narrower one, above them.
    const bool wide = view.wide;
    QQuickItem* entries = wide ? column(nullptr, 10) : list;
    QQuickItem* summary = panel(style(C_BLACK, C_CYAN, 3, 0, 14, true), wide ? nullptr : list, 6);
    summary->setObjectName(QStringLiteral("summary"));
    kit::fill_width(summary);
    menu::small_line(QStringLiteral("CETTE PARTIE"), C_CYAN, summary);
    add_lines(discernment_lines(SaveData::signal_counts(view.run.signals)), C_WHITE, summary);
    const QString stored = view.save ? view.save->signals : QString();
    menu::small_line(stored.size() == 1 ? QStringLiteral("TA DERNIÈRE DÉCISION « ATTAQUE OU LÉGITIME »")
                                        : QStringLiteral("TES %1 DERNIÈRES DÉCISIONS « ATTAQUE OU LÉGITIME »").arg(stored.size()),
                     C_CYAN, summary);
    add_lines(discernment_lines(SaveData::signal_counts(stored)), C_DIM, summary);
    menu::small_line(QStringLiteral("CONFIANCE"), C_CYAN, summary);
    if (view.run.sure[1] > 0)
        menu::body(QStringLiteral("Quand tu te disais certain, tu avais raison %1 fois sur %2.")
                       .arg(view.run.sure[0])
                       .arg(view.run.sure[1]),
                   C_WHITE, summary);
    else
        menu::body(QStringLiteral("Tu ne t’es dit certain d’aucune réponse. Touche C avant de répondre quand tu l’es."), C_WHITE,
                   summary);
    if (view.save && view.save->sure_total > view.run.sure[1])
        menu::body(QStringLiteral("Depuis le début : %1 sur %2.").arg(view.save->sure_ok).arg(view.save->sure_total), C_DIM,
                   summary);
    int tomorrow = 0;
    if (view.save)
        for (const HistoryEntry& e : view.save->history.values())
            if (e.in_review && e.due == view.today + 1) ++tomorrow;
    if (tomorrow > 0)
        menu::body(
            QStringLiteral("Révision : %1 demain dans « Révision ».")
                .arg(counted(tomorrow, QStringLiteral("entrée ratée reviendra"), QStringLiteral("entrées ratées reviendront"))),
            C_YELLOW, summary);
    if (view.run.mode != RunMode::Review && view.save)
        if (const QString line = left_out_line(view.run.mistakes, view.save->history); !line.isEmpty())
            menu::body(line, C_YELLOW, summary)->setObjectName(QStringLiteral("left_out"));
    if (view.run.mode == RunMode::Review && view.save) {
        QStringList reviewed;
        for (const Round& r : view.run.rounds)
            if (enters_review(r.type) && !r.ids.isEmpty()) reviewed << r.stands_for.value_or(r.ids.front());
        for (const QString& line :
             {comeback_line(reviewed, view.save->history, view.today), backlog_line(view.due_left, view.save->review_daily)})
            if (!line.isEmpty()) menu::body(line, C_YELLOW, summary)->setObjectName(QStringLiteral("comeback"));
    }
    if (view.run.mode == RunMode::First)
        menu::body(QStringLiteral("Partie guidée finie. La suite : la partie rapide, dix manches mêlées de tout le jeu."),
                   C_GREEN, summary)
            ->setObjectName(QStringLiteral("next_step"));
    if (view.records.opened_act > 0) {
        const auto name = Bank::ACT_NAMES.find(view.records.opened_act);
        menu::body(QStringLiteral("Acte %1 ouvert : %2.")
                       .arg(view.records.opened_act)
                       .arg(name != Bank::ACT_NAMES.end() ? name->second : QString()),
                   C_GREEN, summary);
    }
    for (const Badge& b : view.earned) menu::body(QStringLiteral("Nouveau badge : %1. %2").arg(b.name, b.how), C_GREEN, summary);

    if (!view.run.mistakes.isEmpty()) {
        title(QStringLiteral("À revoir"), 30, C_PINK, C_MAGENTA, false, entries)->setObjectName(QStringLiteral("review_title"));
        for (const QString& id : view.run.mistakes) {
            const Item& it = view.bank.item(id);
            QQuickItem* p = panel(style(C_PANEL, C_PINK, 3, 0, 12, false), entries, 4);
            kit::fill_width(p);
            p->setObjectName(QStringLiteral("missed"));
            QQuickItem* head = row(p, 14);
            kit::fill_width(head);
            menu::body(it.technique, C_WHITE, head);
            reopen_button(view, actions, id, QStringLiteral("reopen_missed_") + id, area, head);
            // The lesson of the trial the player judged, as the reveal gave it.
            menu::body(view.bank.lesson_of(id, trial_seen(view.bank, view.run.rounds, id)), C_DIM, p);
        }
    }

    title(QStringLiteral("Rencontré pendant la partie"), 30, C_CYAN, C_MAGENTA, false, entries)
        ->setObjectName(QStringLiteral("met_title"));
    for (const QString& id : view.run.met) {
        const int t = trial_seen(view.bank, view.run.rounds, id);
        if (t == -2) continue;  // a spot round's false lead: one sentence, no trial
        const Item& it = view.bank.item(id);
        QQuickItem* p = panel(style(C_PANEL, C_CYAN, 2, 0, 10, false), entries, 6);
        kit::fill_width(p);
        p->setObjectName(QStringLiteral("met"));
        QQuickItem* line = row(p, 14);
        kit::fill_width(line);
        QString what = QStringLiteral("%1  ·  %2").arg(it.technique, view.bank.scenario_of(id).bot);
        // After a review, each item says when it comes back; a sibling, when the due item it stood for does
        // (they share family and answer).
        QString reviewed = id;
        for (const Round& r : view.run.rounds)
            if (r.stands_for && r.ids.value(0) == id) reviewed = *r.stands_for;
        if (const HistoryEntry* e = view.run.mode == RunMode::Review && view.save ? view.save->history.find(reviewed) : nullptr)
            what += QStringLiteral("  ·  ") + comeback_of(*e, view.today);
        menu::body(what, C_WHITE, line);
        if (view.bank.is_benign(id)) benign_badge(view.bank.verdict_of(id, t), line);
        else meter(view.bank.level(id, t), QStringLiteral("MANIPULATION : "), line);
        reopen_button(view, actions, id, QStringLiteral("reopen_") + id, area, line);
    }
    if (wide) {
        kit::side_by_side({summary, entries}, 18, list);
        kit::mark_uses_width(page);
    }
    QQuickItem* scrolled = scroll(list, 120, stack);
    scrolled->setObjectName(QStringLiteral("end_scroll"));
    *area = scrolled;
    // Back from a reveal opened again, the list is where the player left it, once it is laid out.
    if (view.y > 0) {
        auto restore = [scrolled, y = view.y] {
            const double most = std::max(0.0, scrolled->property("contentHeight").toDouble() - scrolled->height());
            kit::set_content_y(scrolled, std::min(y, most));
        };
        restore();
        kit::on_signal(scrolled, "contentHeightChanged()", restore);
        kit::on_signal(scrolled, "heightChanged()", restore);
    }

    QQuickItem* again_row = row(stack, 18);
    kit::align(again_row, Qt::AlignHCenter);
    QQuickItem* again = button(view.replay ? QStringLiteral("Rejouer  ▶") : QStringLiteral("Accueil  ▶"), C_YELLOW, again_row);
    again->setObjectName(QStringLiteral("again"));
    on_press(again, actions.again);
    if (view.replay) {
        QQuickItem* leave =
            menu::secondary_button(view.act_run ? QStringLiteral("Campagne") : QStringLiteral("Accueil"), again_row);
        leave->setObjectName(QStringLiteral("home"));
        on_press(leave, actions.home);
    }
    if (actions.progress) {
        QQuickItem* progress = menu::secondary_button(QStringLiteral("Tes progrès"), again_row);
        progress->setObjectName(QStringLiteral("progress"));
        on_press(progress, actions.progress);
    }

    return page;
}

}  // namespace korvane::screens
