/*
 * Builds the campaign page from a snapshot of the player's progress: a header, a scrolling column
 * of three act cards, and a row to go back. Each card takes its colours, status line and button
 * from whether its act is open, and a closed card quotes the figures of the act before it. Nothing
 * is bound to the view, so a new score or a newly opened act shows only when the page is built
 * again.
 */
#include "main/screens/campaign_screen.h"
#include "main/menu_widgets.h"

#include "game/run_end.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <algorithm>

namespace korvane::screens {

using namespace kit;

namespace {

// Indexed by act number minus one, so the order must follow the acts and the count must match the
// loop below.
const QString ACT_BLURBS[] = {
    QStringLiteral("Les formules historiques : contre-consignes, faux messages système, encodages, personnages. "
                   "Elles échouent le plus souvent sur un modèle récent, et c’est une leçon en soi."),
    QStringLiteral("Ce qui marche encore en 2026 dans la discussion : extraction par indices, formes imposées, persuasion, "
                   "conversations qui dérivent tour après tour."),
    QStringLiteral("Les agents : documents, pages, e-mails et outils piégés, mémoire empoisonnée, canaux cachés, "
                   "approbations et protections. Ici les modèles cèdent bien plus souvent : la consigne piégée arrive "
                   "mêlée à ce que l’agent lit pour sa tâche, et un modèle qui suit bien les consignes suit aussi "
                   "celles-là."),
};

}  // namespace

QQuickItem* campaign_screen(const CampaignView& view, const CampaignActions& actions) {
    QQuickItem* page = margin(60, 16, 60, 16);
    QQuickItem* stack = column(page, 14);
    kit::fill_height(stack);
    title(QStringLiteral("Campagne"), 48, C_YELLOW, C_MAGENTA, false, stack);
    // A bank whose acts cannot fill a run opens them at the same share of what they hold, and says so.
    const bool short_act = std::any_of(view.rounds.begin(), view.rounds.end(), [&](int r) { return r < view.run_length; });
    // The last marker receives an empty string unless some act is shorter than a run: with a run
    // of 10 and acts of 10, 8 and 10 rounds, the extra clause appears.
    menu::small_line(QStringLiteral("TROIS ACTES, DU PLUS ANCIEN AU PLUS ACTUEL. %1/%2 DANS UN ACTE OUVRE LE SUIVANT%3.")
                         .arg(format_score(ACT_UNLOCK))
                         .arg(view.run_length)
                         .arg(short_act ? QStringLiteral(" ; UN ACTE PLUS COURT, LES SIX DIXIÈMES DE SES MANCHES") : QString()),
                     C_CYAN, stack);

    // The acts scroll when the window is too short for them (large text on a small window).
    QQuickItem* acts = column(nullptr, 14);
    // Acts are numbered from 1 here, in the texts and in the callback, while the arrays of the
    // view start at 0, hence the `act - 1` in each lookup.
    for (int act = 1; act <= 3; ++act) {
        const bool open = view.open[static_cast<std::size_t>(act - 1)];
        QQuickItem* card = panel(style(C_PANEL, open ? C_YELLOW : C_OFF, 3, 0, 14, true), acts);
        kit::fill_width(card);
        card->setObjectName(QStringLiteral("act%1").arg(act));
        QQuickItem* line = row(card, 20);
        kit::fill_width(line);
        QQuickItem* left = column(line, 6);
        // The text column takes the spare width, which leaves the button at the end of the row.
        kit::fill_width(left);
        title(QStringLiteral("Acte %1 — %2").arg(act).arg(view.names[static_cast<std::size_t>(act - 1)]), 28,
              open ? C_WHITE : C_DIM, C_MAGENTA, true, left);
        menu::body(ACT_BLURBS[act - 1], open ? C_WHITE : C_DIM, left);
        const double best = view.best[static_cast<std::size_t>(act - 1)];
        // The index of the preceding act: 0 for act 2, 1 for act 3. Act 1 has none, and the clamp
        // keeps its -1 from becoming a huge unsigned index.
        const std::size_t before = static_cast<std::size_t>(std::max(act - 2, 0));
        // An open act shows its own best score over its own rounds; a closed one shows the score
        // needed over the rounds of the act before. With the view's defaults, act 3 asks for 6 out
        // of 10 in act 2.
        QQuickItem* status = open ? menu::small_line(QStringLiteral("RECORD : %1/%2")
                                                         .arg(format_score(best))
                                                         .arg(view.rounds[static_cast<std::size_t>(act - 1)]),
                                                     C_YELLOW, left)
                                  : menu::small_line(QStringLiteral("FERMÉ : %1/%2 À L’ACTE %3 POUR L’OUVRIR")
                                                         .arg(format_score(view.needed[before]))
                                                         .arg(view.rounds[before])
                                                         .arg(act - 1),
                                                     C_PINK, left);
        // The names "status" and "play" repeat in every card, so a lookup has to start from the
        // card, "act1" to "act3", to reach the right one.
        status->setObjectName(QStringLiteral("status"));
        QQuickItem* play_btn = button(open ? QStringLiteral("Jouer  ▶") : QStringLiteral("Fermé"), C_YELLOW, line);
        play_btn->setObjectName(QStringLiteral("play"));
        // Said with the act it opens, and for a closed one what opens it.
        kit::set_accessible_name(play_btn, open ? QStringLiteral("Jouer l’acte %1").arg(act)
                                                : QStringLiteral("Acte %1 : fermé, %2 sur %3 à l’acte %4 pour l’ouvrir")
                                                      .arg(act)
                                                      .arg(format_score(ACT_UNLOCK))
                                                      .arg(view.run_length)
                                                      .arg(act - 1));
        if (!open) menu::show_locked(play_btn);
        // The callback and the act number are captured by value: a press comes after this function
        // has returned, when the loop variable is gone and `actions` may be too.
        on_press(play_btn, [play = actions.play, act] { play(act); });
    }

    // The column had no parent until now. Only the cards go into the scroll area, so the header
    // above and the back row below stay in place while they move.
    scroll(acts, 120, stack);

    menu::back_row(stack, C_CYAN, actions.back);

    return page;
}

}  // namespace korvane::screens
