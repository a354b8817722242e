#include "audio/ui/audio.h"

#include "audio/synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace korvane {

namespace {

// The samples in the device's format, converted by SDL (rate, channels and sample type); the samples'
// own bytes when the formats agree, none when SDL cannot convert.
std::vector<std::uint8_t> in_device_format(const std::vector<std::int16_t>& samples, const Audio::DeviceFormat& to) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    const int len = static_cast<int>(samples.size() * sizeof(std::int16_t));
    SDL_AudioCVT cvt;
    const int needed =
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, audio::SAMPLE_RATE, to.format, static_cast<Uint8>(to.channels), to.rate);
    if (needed < 0) return {};
    if (needed == 0) return {bytes, bytes + len};
    std::vector<std::uint8_t> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(cvt.len_mult));
    std::copy(bytes, bytes + len, work.begin());
    cvt.buf = work.data();
    cvt.len = len;
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    work.resize(static_cast<std::size_t>(cvt.len_cvt));
    return work;
}

}  // namespace

Audio::Audio(QObject* parent) : Audio(audio::SAMPLE_RATE, 1, parent) {}

Audio::Audio(int device_rate, int device_channels, QObject* parent) : QObject(parent) {
    int channel = 0;
    for (const audio::SoundDef& s : audio::sound_defs()) {
        Player& p = players_[QString::fromLatin1(s.name)];
        p.samples = audio::_make_sound(s.notes, s.note_length, s.volume, s.square);
        p.channel = channel++;
    }
    open(device_rate, device_channels);
}

void Audio::open(int rate, int channels) {
    // Any failure below leaves the game silent, never stopped. SDL must leave SIGINT and SIGTERM to the
    // platform: its own handlers would turn them into events that nobody reads, and the game would not quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // The device may keep its own rate and channel count; the buffers follow it below.
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, channels, 512, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    if (Mix_QuerySpec(&device_.rate, &format, &device_.channels) == 0) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = {};
        return;
    }
    device_.format = format;
    open_ = true;
    Mix_AllocateChannels(static_cast<int>(players_.size()));
    for (auto& [name, p] : players_) {
        p.device_bytes = in_device_format(p.samples, device_);
        if (p.device_bytes.empty()) continue;  // that sound stays silent
        p.chunk = Mix_QuickLoad_RAW(p.device_bytes.data(), static_cast<Uint32>(p.device_bytes.size()));
    }
}

double Audio::device_seconds(const QString& name) const {
    auto it = players_.find(name);
    if (it == players_.end() || !open_ || !it->second.chunk || device_.rate <= 0 || device_.channels <= 0) return 0.0;
    // Whole bytes per sample: the bit size of every SDL format is a multiple of eight.
    const double frame =
        static_cast<double>(SDL_AUDIO_BITSIZE(device_.format) / 8) * device_.channels;  // NOLINT(bugprone-integer-division)
    return static_cast<double>(it->second.chunk->alen) / frame / device_.rate;
}

Audio::~Audio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, p] : players_)
        if (p.chunk) Mix_FreeChunk(p.chunk);  // the bytes belong to us: QuickLoad chunks do not free them
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::play(const QString& name) {
    if (muted) return;
    auto it = players_.find(name);
    if (it == players_.end() || !open_ || !it->second.chunk) return;
    // Playing on the sound's own channel stops what that channel was playing: a restart.
    Mix_PlayChannel(it->second.channel, it->second.chunk, 0);
}

bool Audio::playing(const QString& name) const {
    auto it = players_.find(name);
    if (it == players_.end() || !open_) return false;
    return Mix_Playing(it->second.channel) != 0;
}

const std::vector<std::int16_t>& Audio::buffer(const QString& name) const {
    static const std::vector<std::int16_t> none;
    auto it = players_.find(name);
    return it == players_.end() ? none : it->second.samples;
}

}  // namespace korvane
