// The five interface sounds, computed as short tones: no sound file ships with the game.
//
// A sound is 16-bit signed mono PCM at 22050 samples per second, its notes one after another without a
// gap. Every note starts at phase 0 and has an envelope that rises over its first 200 samples and falls
// over its last third, so notes neither click on nor off.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace korvane::audio {

inline constexpr int SAMPLE_RATE = 22050;

struct SoundDef {
    const char* name;
    std::vector<double> notes;  // Hz, in order
    double note_length;         // seconds
    double volume;
    bool square;
};

// "click", "hover", "good", "bad", "fanfare", in this order.
const std::vector<SoundDef>& sound_defs();

// Whole samples per note: the whole part of SAMPLE_RATE × note length.
int samples_per_note(double note_length);

std::vector<std::int16_t> _make_sound(const std::vector<double>& notes, double note_length = 0.12, double volume = 0.3,
                                      bool square = false);

// The buffer of a named sound; empty for a name outside the five.
std::vector<std::int16_t> make_named_sound(const QString& name);

}  // namespace korvane::audio
