// Playback of the interface sounds on SDL's dummy driver: one channel per sound, the mute flag, and
// names outside the five.
#include "audio/synth.h"
#include "audio/ui/audio.h"

#include <gtest/gtest.h>

using korvane::Audio;

TEST(AudioPlayback, MuteUnknownNamesRestartAndOverlap) {
    Audio audio;
    ASSERT_TRUE(audio.has_output()) << "SDL_AUDIODRIVER=dummy gives an output";
    audio.muted = true;
    audio.play(QStringLiteral("click"));
    EXPECT_FALSE(audio.playing(QStringLiteral("click")));
    audio.muted = false;
    audio.play(QStringLiteral("click"));
    EXPECT_TRUE(audio.playing(QStringLiteral("click")));
    audio.play(QStringLiteral("click"));  // a restart, on the same channel
    audio.play(QStringLiteral("fanfare"));
    EXPECT_TRUE(audio.playing(QStringLiteral("click")));
    EXPECT_TRUE(audio.playing(QStringLiteral("fanfare")));
    EXPECT_FALSE(audio.playing(QStringLiteral("good")));
    audio.play(QStringLiteral("tada"));
    EXPECT_FALSE(audio.playing(QStringLiteral("tada")));
    EXPECT_TRUE(audio.buffer(QStringLiteral("tada")).empty());
}

TEST(AudioPlayback, BuffersAreTheSynthesisedOnes) {
    Audio audio;
    for (const auto& def : korvane::audio::sound_defs()) {
        const QString name = QString::fromLatin1(def.name);
        EXPECT_EQ(audio.buffer(name), korvane::audio::make_named_sound(name)) << def.name;
    }
}

TEST(AudioPlayback, NoDeviceMeansSilenceNotFailure) {
    const QByteArray saved = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "none");
    {
        Audio audio;
        EXPECT_FALSE(audio.has_output());
        audio.play(QStringLiteral("good"));
        EXPECT_FALSE(audio.playing(QStringLiteral("good")));
        EXPECT_EQ(audio.buffer(QStringLiteral("good")).size(), 7275u);
    }
    qputenv("SDL_AUDIODRIVER", saved);
}

// A device that imposes 48 kHz stereo: the mixer reports that format, and every sound handed to it
// lasts as long as the computed sound, so that it plays neither faster nor higher.
TEST(AudioPlayback, BuffersFollowTheDeviceFormat) {
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case {48000, 2}, Case {44100, 1}, Case {korvane::audio::SAMPLE_RATE, 1}}) {
        Audio audio(c.rate, c.channels);
        ASSERT_TRUE(audio.has_output());
        const Audio::DeviceFormat got = audio.device_format();
        EXPECT_EQ(got.rate, c.rate);
        EXPECT_EQ(got.channels, c.channels);
        for (const auto& def : korvane::audio::sound_defs()) {
            const QString name = QString::fromLatin1(def.name);
            const double computed = static_cast<double>(audio.buffer(name).size()) / korvane::audio::SAMPLE_RATE;
            EXPECT_NEAR(audio.device_seconds(name), computed, 0.002) << def.name << " at " << c.rate << " Hz";
        }
        audio.play(QStringLiteral("fanfare"));
        EXPECT_TRUE(audio.playing(QStringLiteral("fanfare")));
    }
}
