// The pause overlay's panel in its three states (main, settings, confirm), built from what it shows and
// what its buttons do. Main lays the veil that blocks the pointer and the panel's frame.
#pragma once

#include "main/screens/settings_panel.h"

#include <functional>

class QQuickItem;

namespace korvane::screens {

struct PauseView {
    enum class State { Main, Settings, Confirm };
    State state = State::Main;
    int round = 1;   // the round on display, 1 for the first
    int rounds = 0;  // of the run
    double score = 0.0;
    SettingsView settings;  // in the settings state
};

struct PauseActions {
    std::function<void()> resume;
    std::function<void()> open_settings;
    std::function<void()> ask_home;       // to the confirmation
    std::function<void()> keep_playing;   // the confirmation's «Non»
    std::function<void()> quit_to_intro;  // the confirmation's «Oui»
    SettingsActions settings;             // its back goes to the main state
};

// Fills the pause's panel `box`.
void pause_panel(QQuickItem* box, const PauseView& view, const PauseActions& actions);

}  // namespace korvane::screens
