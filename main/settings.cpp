// The settings (sound, animations, text size), as a screen of their own and inside the pause overlay.
#include "main/main_window.h"
#include "main/menu_widgets.h"
#include "main/screens/settings_panel.h"

#include "audio/ui/audio.h"
#include "game/review_days.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace korvane {

using namespace kit;

namespace {

static_assert(TEXT_STEPS == SaveData::TEXT_SIZE_MAX + 1, "one stored text size per step of the kit");

bool is_control(const QQuickItem* item) { return item && item->activeFocusOnTab(); }

}  // namespace

screens::SettingsView Main::_settings_view() const {
    screens::SettingsView view;
    view.muted = muted();
    view.heard = audio && audio->has_output();
    view.reduce_motion = reduce_motion();
    view.text_size = save ? std::clamp(save->text_size, 0, SaveData::TEXT_SIZE_MAX) : 0;
    return view;
}

screens::SettingsActions Main::_settings_actions(Action back) {
    return {[this] { _toggle_mute(); }, [this] { _toggle_motion(); }, [this] { _cycle_text_size(); }, std::move(back), {}};
}

void Main::_show_settings() {
    session.leave_round();
    _update_header();
    QQuickItem* outer = margin(80, 16, 80, 16);
    QQuickItem* box = panel(style(C_BLACK, C_CYAN, 4, 0, 24, true), outer, 14);
    kit::align(box, Qt::AlignHCenter | Qt::AlignVCenter);
    kit::shrink_to_fit(box);
    box->setObjectName(QStringLiteral("settings"));
    // The review's daily size is a choice made between runs: the pause overlay does not offer it.
    screens::SettingsView view = _settings_view();
    screens::SettingsActions actions = _settings_actions([this] { _show_intro(); });
    if (save) {
        view.review_daily = save->review_daily;
        actions.cycle_review_daily = [this] {
            save->review_daily = next_review_daily(save->review_daily);
            menu::write_save(*this);
            _refresh_settings();
        };
    }
    screens::settings_panel(box, view, actions);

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
    save->text_size = (std::clamp(save->text_size, 0, SaveData::TEXT_SIZE_MAX) + 1) % TEXT_STEPS;
    set_text_scale(TEXT_SCALES[save->text_size]);
    menu::write_save(*this);
    _refresh_settings();
}

void Main::_refresh_settings() {
    if (paused) _build_pause();
    else if (current_screen == Screen::Settings) _show_settings();
}

}  // namespace korvane
