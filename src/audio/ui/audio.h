// Audio: plays the five interface sounds. They are computed once, when the component is made, and
// each gets a mixer channel of its own, so asking for a sound again restarts it on that channel while
// different sounds overlap.
//
// Without an audio device (a machine with no sound, SDL_AUDIODRIVER=dummy or none, or on Linux no SDL2
// or SDL2_mixer library to open: see platform/ui/sdl_library.cpp) everything still works and nothing is
// heard: the buffers exist and `play` has no effect.
//
// The sounds are computed at 22,050 Hz mono, but the device may work at another rate or channel count
// (48 kHz stereo is common): each buffer is converted once to the format the device really gives, so
// that every sound keeps its length and its pitch.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

struct Mix_Chunk;

namespace korvane {

class Audio : public QObject {
    Q_OBJECT
public:
    // What the mixer works at once the device is open.
    struct DeviceFormat {
        int rate = 0;
        std::uint16_t format = 0;  // an SDL audio format
        int channels = 0;
        friend bool operator==(const DeviceFormat&, const DeviceFormat&) = default;
    };

    explicit Audio(QObject* parent = nullptr);
    // Opens the device asking for this rate and channel count, as a device that imposes them would
    // answer; the tests use it to stand for such a device.
    Audio(int device_rate, int device_channels, QObject* parent = nullptr);
    ~Audio() override;

    bool muted = false;

    // Starts the sound from its beginning unless muted; names outside the five are ignored.
    void play(const QString& name);

    // Whether an output device was opened.
    bool has_output() const { return open_; }
    // Whether the named sound is sounding now (always false without output).
    bool playing(const QString& name) const;
    // The computed buffer of a sound; empty for an unknown name.
    const std::vector<std::int16_t>& buffer(const QString& name) const;
    // The device's format (zeros without output).
    DeviceFormat device_format() const { return device_; }
    // How long the sound handed to the device lasts at the device's format, in seconds (0 without
    // output or for an unknown name).
    double device_seconds(const QString& name) const;

private:
    struct Player {
        std::vector<std::int16_t> samples;       // as computed: SAMPLE_RATE, mono
        std::vector<std::uint8_t> device_bytes;  // the same in the device's format
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
    };
    void open(int rate, int channels);
    std::map<QString, Player> players_;
    bool open_ = false;
    DeviceFormat device_;
};

}  // namespace korvane
