/*
 * Lays out the settings as a column of buttons whose labels are worked out from a SettingsView at
 * the time of the call. The buttons only run the callbacks of SettingsActions and do not alter
 * their own labels, so after a change the caller has to build the panel again, or relabel the
 * button, for the new value to show.
 */
#include "main/screens/settings_panel.h"
#include "main/menu_widgets.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <algorithm>

namespace korvane::screens {

using namespace kit;

// The position in this list is the text_size value, from 0 up. Its length also sets the upper
// bound of the clamp in settings_panel.
const QStringList TEXT_SIZE_WORDS = {QStringLiteral("normale"), QStringLiteral("grande"), QStringLiteral("très grande"),
                                     QStringLiteral("maximale")};

// Whether sound is muted and whether a device is open are separate: muted without a device reads
// «Son : coupé (aucune sortie)».
void settings_panel(QQuickItem* stack, const SettingsView& view, const SettingsActions& actions) {
    title(QStringLiteral("Réglages"), 44, C_CYAN, C_MAGENTA, false, stack);
    // Without a device nothing is heard whatever the setting, and the button says so.
    QQuickItem* sound = button(QStringLiteral("Son : %1%2")
                                   .arg(view.muted ? QStringLiteral("coupé") : QStringLiteral("activé"),
                                        view.heard ? QString() : QStringLiteral(" (aucune sortie)")),
                               C_CYAN, stack);
    sound->setObjectName(QStringLiteral("sound"));
    on_press(sound, actions.toggle_mute);
    QQuickItem* motion = button(
        QStringLiteral("Animations : %1").arg(view.reduce_motion ? QStringLiteral("réduites") : QStringLiteral("normales")),
        C_CYAN, stack);
    motion->setObjectName(QStringLiteral("motion"));
    on_press(motion, actions.toggle_motion);
    // Keeps the index within the four names whatever the view holds: 7 becomes 3, «maximale», and
    // -1 becomes 0.
    const int size = std::clamp(view.text_size, 0, static_cast<int>(TEXT_SIZE_WORDS.size()) - 1);
    QQuickItem* text = button(QStringLiteral("Taille du texte : %1").arg(TEXT_SIZE_WORDS[size]), C_CYAN, stack);
    text->setObjectName(QStringLiteral("text_size"));
    on_press(text, actions.cycle_text_size);
    menu::body(QStringLiteral("Exemple : le texte des prompts et des réponses s’affiche à cette taille."), C_WHITE, stack)
        ->setObjectName(QStringLiteral("sample"));
    // The review's daily size shares the last line with «Retour», so that the panel holds in the
    // smallest window, unless the text is too large for one line; «Retour» stays the last control.
    QQuickItem* last_line = stack;
    // Both a positive count and a callback are needed; otherwise the button is left out and
    // «Retour» goes directly into the stack.
    if (view.review_daily > 0 && actions.cycle_review_daily) {
        last_line = wrapping_row(stack, 14, Qt::AlignLeft);
        QQuickItem* review = button(QStringLiteral("Révision : %1 par jour").arg(view.review_daily), C_CYAN, last_line);
        review->setObjectName(QStringLiteral("review_daily"));
        on_press(review, actions.cycle_review_daily);
    }
    QQuickItem* back_btn = button(QStringLiteral("Retour"), C_YELLOW, last_line);
    back_btn->setObjectName(QStringLiteral("back"));
    on_press(back_btn, actions.back);
    menu::small_line(QStringLiteral("M : SON  //  R : ANIMATIONS  //  ÉCHAP : RETOUR  //  FLÈCHES OU MANETTE : NAVIGUER"), C_DIM,
                     stack);
}

}  // namespace korvane::screens
