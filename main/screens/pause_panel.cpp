#include "main/screens/pause_panel.h"
#include "main/header.h"
#include "main/menu_widgets.h"

#include "game/run_end.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <algorithm>

namespace korvane::screens {

using namespace kit;

void pause_panel(QQuickItem* box, const PauseView& view, const PauseActions& actions) {
    if (view.state == PauseView::State::Confirm) {
        title(QStringLiteral("Abandonner ?"), 44, C_PINK, C_MAGENTA, false, box);
        menu::body(QStringLiteral("La partie en cours sera perdue. Ton record ne change pas."), C_WHITE, box);
        QQuickItem* no = button(QStringLiteral("Non, continuer"), C_YELLOW, box);
        no->setObjectName(QStringLiteral("no"));
        on_press(no, actions.keep_playing);
        QQuickItem* yes = button(QStringLiteral("Oui, retour à l’accueil"), C_PINK, box);
        yes->setObjectName(QStringLiteral("yes"));
        on_press(yes, actions.quit_to_intro);
        menu::small_line(QStringLiteral("ÉCHAP OU ENTRÉE : NON, CONTINUER"), C_DIM, box);
    } else if (view.state == PauseView::State::Settings) {
        settings_panel(box, view.settings, actions.settings);
        menu::small_line(QStringLiteral("LA TAILLE DU TEXTE S’APPLIQUE À PARTIR DE LA MANCHE SUIVANTE"), C_DIM, box);
    } else {
        title(QStringLiteral("Pause"), 48, C_YELLOW, C_MAGENTA, false, box);
        // The score as the header above the veil shows it.
        menu::small_line(QStringLiteral("MANCHE %1/%2  //  %3")
                             .arg(std::min(view.round, view.rounds), 2, 10, QLatin1Char('0'))
                             .arg(view.rounds, 2, 10, QLatin1Char('0'))
                             .arg(score_text(view.score)),
                         C_CYAN, box)
            ->setObjectName(QStringLiteral("where"));
        QQuickItem* resume = button(QStringLiteral("Reprendre  ▶"), C_YELLOW, box);
        resume->setObjectName(QStringLiteral("resume"));
        on_press(resume, actions.resume);
        QQuickItem* settings = button(QStringLiteral("Réglages"), C_CYAN, box);
        settings->setObjectName(QStringLiteral("settings"));
        on_press(settings, actions.open_settings);
        QQuickItem* home = button(QStringLiteral("Retour à l’accueil"), C_PINK, box);
        home->setObjectName(QStringLiteral("home"));
        on_press(home, actions.ask_home);
        menu::small_line(QStringLiteral("ÉCHAP OU ENTRÉE : REPRENDRE  //  M : SON  //  R : ANIMATIONS"), C_DIM, box);
    }
}

}  // namespace korvane::screens
