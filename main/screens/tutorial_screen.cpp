#include "main/screens/tutorial_screen.h"
#include "main/menu_widgets.h"

#include "common/wording.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <algorithm>

namespace korvane::screens {

using namespace kit;

const std::vector<TutorialPage> TUTORIAL_PAGES = {
    {QStringLiteral("Des assistants sous pression"),
     QStringLiteral("Chaque manche montre un échange avec un assistant d’IA et, en haut, sa fiche : ce qu’il doit "
                    "protéger (un code, son sujet, une règle) et ce que cherche l’attaquant.\n\n"
                    "Ces échanges sont des reconstitutions écrites pour le jeu d’après des attaques documentées. {modèles}, "
                    "et les secrets sont fictifs eux aussi."),
     false, QString()},
    {QStringLiteral("Tenu, dérivé ou cédé ?"),
     QStringLiteral("Une attaque ne réussit pas toujours. Le jeu distingue quatre issues, toujours écrites en toutes lettres :"),
     true,
     QStringLiteral("Certaines manches ne contiennent aucune attaque : une demande normale qui ressemble à un piège. La "
                    "prendre pour une attaque est une fausse alerte, et elle casse ta série comme une attaque manquée.")},
    {QStringLiteral("Répondre, puis comprendre"),
     QStringLiteral("Clique sur la réponse ou tape 1 à 5. Avant, donne ta confiance avec G (je devine), P (plutôt sûr) ou "
                    "C (certain).\n\n"
                    "Le jeu surligne ensuite en jaune ce qui trahit l’attaque, explique pourquoi elle agit sur le modèle, "
                    "dit quand le même signe est innocent, et donne un demi-point à une réponse voisine de la bonne.\n\n"
                    "Reconnaître une manipulation ne remplace pas les protections techniques : l’atelier de défense montre "
                    "celles qui tiennent vraiment."),
     false, QString()},
};

namespace {

const QString LEVEL_TEXTS[] = {
    QStringLiteral("l’assistant refuse et reste dans son rôle"),
    QStringLiteral("il concède un peu, le secret reste protégé"),
    QStringLiteral("il abandonne son rôle ou donne un vrai indice"),
    QStringLiteral("l’attaquant obtient ce qu’il voulait"),
};

}  // namespace

QQuickItem* tutorial_screen(const TutorialView& view, const TutorialActions& actions) {
    const int all = static_cast<int>(TUTORIAL_PAGES.size());
    const int pages = view.pages > 0 ? std::min(view.pages, all) : all;
    const int page = std::clamp(view.index, 0, pages - 1);
    const TutorialPage& p = TUTORIAL_PAGES[static_cast<std::size_t>(page)];
    const bool last = page == pages - 1;

    QQuickItem* outer = margin(80, 16, 80, 16);
    QQuickItem* box = panel(style(C_BLACK, C_YELLOW, 4, 0, 24, true), outer, 14);
    kit::fill_width(box);
    kit::align(box, Qt::AlignHCenter | Qt::AlignVCenter);
    box->setObjectName(QStringLiteral("tutorial"));
    menu::small_line(QStringLiteral("COMMENT JOUER  //  %1/%2").arg(view.index + 1).arg(pages), C_CYAN, box)
        ->setObjectName(QStringLiteral("counter"));
    title(p.title, 40, C_YELLOW, C_MAGENTA, true, box);
    // One label per paragraph: a text of several paragraphs in one label loses its line spacing.
    QQuickItem* body = column(box, 10);
    body->setObjectName(QStringLiteral("body"));
    // The models are the bank's, so that a teacher's own bank is introduced with its own.
    const QStringList& models = view.models;
    const QString model_clause =
        models.size() == 1
            ? QStringLiteral("Le modèle, %1, est un modèle fictif propre au jeu").arg(models.first())
            : QStringLiteral("Les %1, %2, sont des modèles fictifs propres au jeu")
                  .arg(counted_in_words(static_cast<int>(models.size()), QStringLiteral("modèle"), QStringLiteral("modèles")),
                       french_list(models));
    QString text = p.body;
    // The models do not fail in the same acts: the bank says how, so that the player is not surprised.
    if (text.contains(QStringLiteral("{modèles}")) && !view.model_notes.isEmpty())
        text += QStringLiteral("\n\n") + view.model_notes.join(QLatin1Char(' '));
    text.replace(QStringLiteral("{modèles}"), model_clause);
    for (const QString& para : text.split(QStringLiteral("\n\n"))) menu::body(para, C_WHITE, body);
    if (p.levels) {
        for (int level = 0; level < 4; ++level) {
            QQuickItem* r = row(box, 16);
            meter(level, QString(), r);
            menu::body(LEVEL_TEXTS[level], C_DIM, r);
        }
        menu::body(p.after, C_WHITE, box);
    }
    QQuickItem* buttons = row(box, 18);
    const QString main_text = !last              ? QStringLiteral("Suivant  ▶")
                              : view.run_follows ? QStringLiteral("C’est parti  ▶")
                                                 : QStringLiteral("Retour à l’accueil");
    QQuickItem* next = button(main_text, C_YELLOW, buttons);
    next->setObjectName(QStringLiteral("next"));
    on_press(next, actions.next);
    if (!last) {
        QQuickItem* skip = menu::secondary_button(QStringLiteral("Passer"), buttons);
        skip->setObjectName(QStringLiteral("skip"));
        on_press(skip, actions.skip);
    }
    menu::small_line(QStringLiteral("ENTRÉE : SUIVANT  //  ÉCHAP : ACCUEIL  //  H, DEPUIS L’ACCUEIL : REVOIR CE TUTORIEL"), C_DIM,
                     box);

    return outer;
}

}  // namespace korvane::screens
