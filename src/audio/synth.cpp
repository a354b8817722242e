#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane::audio {

const std::vector<SoundDef>& sound_defs() {
    static const std::vector<SoundDef> defs = {
        {"click", {660}, 0.06, 0.25, false},
        {"hover", {880}, 0.025, 0.08, false},
        {"good", {523, 659, 784}, 0.11, 0.3, false},
        {"bad", {196, 147}, 0.18, 0.22, true},
        {"fanfare", {523, 659, 784, 1047}, 0.14, 0.3, false},
    };
    return defs;
}

int samples_per_note(double note_length) {
    // The product is computed in double; 0.06 × 22050 is 1323 within a rounding error either way, so a
    // tiny tolerance keeps an exact product from losing a sample to floating-point noise.
    return static_cast<int>(std::floor(SAMPLE_RATE * note_length + 1e-9));
}

std::vector<std::int16_t> _make_sound(const std::vector<double>& notes, double note_length, double volume, bool square) {
    const int n = samples_per_note(note_length);
    std::vector<std::int16_t> out;
    out.reserve(notes.size() * static_cast<std::size_t>(std::max(0, n)));
    for (double f : notes) {
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            const double env = std::min(1.0, static_cast<double>(n - i) / n * 3.0) * std::min(1.0, i / 200.0);
            double s = std::sin(2.0 * std::numbers::pi * f * t);
            if (square) s = s >= 0.0 ? 1.0 : -1.0;
            const double v = std::clamp(s * env * volume, -1.0, 1.0) * 32767.0;
            out.push_back(static_cast<std::int16_t>(std::trunc(v)));
        }
    }
    return out;
}

std::vector<std::int16_t> make_named_sound(const QString& name) {
    for (const SoundDef& s : sound_defs())
        if (name == QLatin1String(s.name)) return _make_sound(s.notes, s.note_length, s.volume, s.square);
    return {};
}

}  // namespace korvane::audio
