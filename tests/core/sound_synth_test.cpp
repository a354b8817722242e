// The five interface sounds, sample for sample.
#include "audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace korvane::audio;

namespace {
double envelope(int i, int n) { return std::min(1.0, double(n - i) / n * 3.0) * std::min(1.0, i / 200.0); }
// The wave at sample i of a note, with t = i ÷ 22050 first: at a zero crossing (147 Hz, sample 225 is
// exactly 1.5 periods in) the sign depends on the order of the operations.
double wave(double f, int i) { return std::sin(2.0 * std::numbers::pi * f * (static_cast<double>(i) / 22050)); }
}  // namespace

TEST(SoundSynth, LengthsPeaksAndNoteStarts) {
    struct Case {
        const char* name;
        std::size_t samples;
        int per_note;
        int peak;
    };
    const Case cases[] = {
        {"click", 1323, 1323, 8191}, {"hover", 551, 551, 2621},      {"good", 7275, 2425, 9830},
        {"bad", 7938, 3969, 7208},   {"fanfare", 12348, 3087, 9830},
    };
    std::size_t total = 0;
    for (const Case& c : cases) {
        const auto s = make_named_sound(QString::fromLatin1(c.name));
        ASSERT_EQ(s.size(), c.samples) << c.name;
        total += s.size();
        int peak = 0;
        for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, c.peak) << c.name;
        EXPECT_GE(peak, c.peak - c.peak / 50) << c.name;  // the flat part reaches close to volume × 32767
        for (std::size_t start = 0; start < s.size(); start += static_cast<std::size_t>(c.per_note))
            EXPECT_EQ(s[start], 0) << c.name << " note at " << start;
        EXPECT_LE(std::abs(int(s.back())), c.peak / 100 + 1) << c.name << " ends near silence";
    }
    EXPECT_EQ(total, 29435u);
    EXPECT_TRUE(make_named_sound(QStringLiteral("tada")).empty());
}

TEST(SoundSynth, ExactSamples) {
    // click: 660 Hz sine, 0.25; sample 300 lies on the flat part of the envelope.
    const auto click = make_named_sound(QStringLiteral("click"));
    const double at300 = wave(660, 300) * 0.25 * 32767;
    EXPECT_EQ(click[300], static_cast<std::int16_t>(std::trunc(at300)));
    // In the rise: sample 100 has envelope 0.5.
    const double at100 = wave(660, 100) * 0.5 * 0.25 * 32767;
    EXPECT_EQ(click[100], static_cast<std::int16_t>(std::trunc(at100)));
    // The second note of "good" starts over at phase 0 with 659 Hz.
    const auto good = make_named_sound(QStringLiteral("good"));
    const double second = wave(659, 500) * 0.3 * 32767;
    EXPECT_EQ(good[2425 + 500], static_cast<std::int16_t>(std::trunc(second)));
}

TEST(SoundSynth, BadIsASquareWaveUnderItsEnvelope) {
    const auto bad = make_named_sound(QStringLiteral("bad"));
    const int n = 3969;
    const double notes[] = {196, 147};
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < n; ++i) {
            const double s = wave(notes[k], i) >= 0 ? 1.0 : -1.0;
            const auto want = static_cast<std::int16_t>(std::trunc(s * envelope(i, n) * 0.22 * 32767));
            ASSERT_EQ(bad[static_cast<std::size_t>(k * n + i)], want) << "note " << k << " sample " << i;
        }
    }
}

TEST(SoundSynth, NoteLengthKeepsTheWholePartOfTheSampleCount) {
    EXPECT_EQ(samples_per_note(0.025), 551);
    EXPECT_EQ(samples_per_note(0.06), 1323);
    EXPECT_EQ(samples_per_note(0.11), 2425);
    EXPECT_EQ(_make_sound({440, 440}, 0.01).size(), 440u);  // 220 samples per note, two notes
}
