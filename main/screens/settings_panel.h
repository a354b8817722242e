// The settings (sound, animations, text size) as a column of controls, on their own screen and inside
// the pause overlay, built from the settings they show and what their buttons do.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;

namespace korvane::screens {

extern const QStringList TEXT_SIZE_WORDS;  // the names of the text sizes, one per kit::TEXT_SCALES

struct SettingsView {
    bool muted = false;
    bool heard = true;  // a sound device is open: without one the sound button says nothing is heard
    bool reduce_motion = false;
    int text_size = 0;     // 0 to 3
    int review_daily = 0;  // review rounds a day; 0: not offered here (the pause overlay)
};

struct SettingsActions {
    std::function<void()> toggle_mute;
    std::function<void()> toggle_motion;
    std::function<void()> cycle_text_size;
    std::function<void()> back;
    std::function<void()> cycle_review_daily;
};

// Adds the title, the controls and the keys' line to `stack`.
void settings_panel(QQuickItem* stack, const SettingsView& view, const SettingsActions& actions);

}  // namespace korvane::screens
