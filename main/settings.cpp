// The settings (sound, animations, text size), as a screen of their own and inside the pause overlay.
#include "main/main_window.h"
#include "main/menu_widgets.h"

#include "audio/ui/audio.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace korvane {

using namespace kit;

const QStringList Main::TEXT_WORDS = {QStringLiteral("normale"), QStringLiteral("grande"), QStringLiteral("très grande")};

namespace {

bool is_control(const QQuickItem* item) { return item && item->activeFocusOnTab(); }

}  // namespace

void Main::_fill_settings(QQuickItem* stack, Action back) {
    title(QStringLiteral("Réglages"), 44, C_CYAN, C_MAGENTA, false, stack);
    // Without a device nothing is heard whatever the setting, and the button says so.
    const bool heard = audio && audio->has_output();
    QQuickItem* sound = button(QStringLiteral("Son : %1%2")
                                   .arg(muted() ? QStringLiteral("coupé") : QStringLiteral("activé"),
                                        heard ? QString() : QStringLiteral(" (aucune sortie)")),
                               C_CYAN, stack);
    sound->setObjectName(QStringLiteral("sound"));
    on_press(sound, [this] { _toggle_mute(); });
    QQuickItem* motion = button(
        QStringLiteral("Animations : %1").arg(reduce_motion() ? QStringLiteral("réduites") : QStringLiteral("normales")), C_CYAN,
        stack);
    motion->setObjectName(QStringLiteral("motion"));
    on_press(motion, [this] { _toggle_motion(); });
    const int size = save ? std::clamp(save->text_size, 0, SaveData::TEXT_SIZE_MAX) : 0;
    QQuickItem* text = button(QStringLiteral("Taille du texte : %1").arg(TEXT_WORDS[size]), C_CYAN, stack);
    text->setObjectName(QStringLiteral("text_size"));
    on_press(text, [this] { _cycle_text_size(); });
    menu::body(QStringLiteral("Exemple : le texte des prompts et des réponses s’affiche à cette taille."), C_WHITE, stack)
        ->setObjectName(QStringLiteral("sample"));
    QQuickItem* back_btn = button(QStringLiteral("Retour"), C_YELLOW, stack);
    back_btn->setObjectName(QStringLiteral("back"));
    on_press(back_btn, std::move(back));
    menu::small_line(QStringLiteral("M : SON  //  R : ANIMATIONS  //  ÉCHAP : RETOUR  //  FLÈCHES OU MANETTE : NAVIGUER"),
                     C_DIM, stack);
}

void Main::_show_settings() {
    in_round = false;
    _update_header();
    QQuickItem* outer = margin(80, 16, 80, 16);
    QQuickItem* box = panel(style(C_BLACK, C_CYAN, 4, 0, 24, true), outer, 14);
    kit::align(box, Qt::AlignHCenter | Qt::AlignVCenter);
    box->setObjectName(QStringLiteral("settings"));
    _fill_settings(box, [this] { _show_intro(); });

    // The screen is built anew at every change: the control that had the focus gets it back in the new
    // one (found by its name), so a press on «Animations», by the pointer or a key, leaves the focus there.
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    const bool had_focus = is_control(focused);
    const QString focused_name = had_focus ? focused->objectName() : QString();
    current_screen = Screen::Settings;
    _set_screen(outer, [this] { _show_intro(); });
    if (!had_focus) return;
    QQuickItem* again = focused_name.isEmpty() ? nullptr : outer->findChild<QQuickItem*>(focused_name);
    if (!is_control(again) || !again->isEnabled()) again = _first_focusable(outer);
    if (again) again->forceActiveFocus(Qt::TabFocusReason);
}

void Main::_toggle_mute() {
    set_muted(!muted());
    if (save) {
        save->muted = muted();
        menu::write_save(*this);
    }
    _update_header();
    _refresh_settings();
}

void Main::_toggle_motion() {
    set_reduce_motion(!reduce_motion());
    if (save) {
        save->reduce_motion = reduce_motion();
        menu::write_save(*this);
    }
    _update_header();
    _refresh_settings();
}

void Main::_cycle_text_size() {
    if (!save) return;
    save->text_size = (std::clamp(save->text_size, 0, SaveData::TEXT_SIZE_MAX) + 1) % 3;
    set_text_scale(TEXT_SCALES[save->text_size]);
    menu::write_save(*this);
    _refresh_settings();
}

void Main::_refresh_settings() {
    if (paused) _build_pause();
    else if (current_screen == Screen::Settings) _show_settings();
}

}  // namespace korvane
