// Durations, and the game's scale: the text-size setting, which `fs` applies to every text size, times
// the window's zoom, which the shell applies once to the whole game (kit::zoom_to).
#pragma once

namespace korvane::kit {

inline constexpr double T_HOVER = 0.12;  // hover and focus scaling of buttons and cards
inline constexpr double T_VALID = 0.2;   // fade-out of the full-window flash after an answer
inline constexpr double T_TRANS = 0.35;  // entrance of a new screen, fade_in
inline constexpr double T_REVEAL = 0.6;  // the reveal's verdict word shrinking from double size

// One per step of the setting; the last is for low vision.
inline constexpr double TEXT_SCALES[] = {1.0, 1.1, 1.2, 1.5};
inline constexpr int TEXT_STEPS = sizeof(TEXT_SCALES) / sizeof(TEXT_SCALES[0]);

// Process-wide text scale (one of TEXT_SCALES); read when a widget is built.
double text_scale();
void set_text_scale(double scale);

// Up to this size a text grows in proportion with the setting; a heading above it grows by as many
// pixels as a text of this size does, so that the words it sits over become larger without the
// heading swallowing the screen.
inline constexpr int BODY_MAX = 24;
// round(size × scale) up to BODY_MAX, halves away from zero; size + round(BODY_MAX × (scale − 1)) above.
int fs(int size, double scale);
inline int fs(int size) { return fs(size, text_scale()); }

// The window the layouts are drawn for. Up to it (and down to the smallest window, 960×600) they take
// the window as it is; beyond it in both directions the whole game is drawn larger, as if the window were
// that size: the zoom is the smaller of the two ratios, never below 1.
inline constexpr double DESIGN_WIDTH = 1280.0;
inline constexpr double DESIGN_HEIGHT = 800.0;
double window_zoom(double width, double height);

// The zoom the game is drawn at now (1 until a window is larger than the design window): what builds a
// widget asks it, the texts' measure among others.
double zoom();
void set_zoom(double zoom);

// Texts to read wrap within this many characters a line on a zoomed window, where lines would otherwise
// run across the whole width.
inline constexpr int MEASURE_CHARS = 90;

}  // namespace korvane::kit
