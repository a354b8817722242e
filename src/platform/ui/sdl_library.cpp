// SDL2 and SDL2_mixer, opened by the game when it first calls them rather than by the loader at exec
// (Linux; KORVANE_SDL_AT_FIRST_USE in CMakeLists.txt). Between them the two libraries bring some forty
// others (the mixer's codecs and synthesiser, the sound servers' clients, Wayland...), whose loading,
// relocation and constructors took about 6 ms before main(); the game needs none of them before its
// first frame, after which Main::start_up opens the sounds and the joypad.
//
// The functions below are the SDL and mixer functions the game calls, defined with the declarations of
// SDL's own headers (the compiler refuses a definition that differs from them), so that audio.cpp and
// joypad.cpp call SDL as if it were linked. The first call into a library opens it and looks up all of its
// functions, once; each call then goes on to the library's own function.
//
// A library that cannot be opened, or a function that an older library lacks, is said once on stderr, and
// each call that needs it answers as SDL answers a failure (-1, a null pointer, 0 or SDL_FALSE): the game
// then goes on without sound or joypad by the way it takes when no sound device opens. SDL_GetError
// names the library that is missing.
#include "platform/ui/sdl_library.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QDebug>

#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* SDL2_NAME = "libSDL2-2.0.so.0";
constexpr const char* MIXER_NAME = "libSDL2_mixer-2.0.so.0";

// Each function the game calls: its result, name, parameters, the arguments passed on, and what the call
// answers when the function cannot be had. (A void function's answer is empty.)
#define KORVANE_SDL2_FUNCTIONS(X)                                                                                      \
    X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)                          \
    X(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)                                                             \
    X(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )                                                              \
    X(int, SDL_PollEvent, (SDL_Event * event), (event), 0)                                                             \
    X(int, SDL_BuildAudioCVT,                                                                                          \
      (SDL_AudioCVT * cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate, SDL_AudioFormat dst_format,   \
       Uint8 dst_channels, int dst_rate),                                                                              \
      (cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), -1)                               \
    X(int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt), -1)                                                          \
    X(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)                    \
    X(void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller), )                        \
    X(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * gamecontroller), (gamecontroller), nullptr)  \
    X(int, SDL_NumJoysticks, (void), (), -1)                                                                           \
    X(SDL_Joystick*, SDL_JoystickOpen, (int device_index), (device_index), nullptr)                                    \
    X(void, SDL_JoystickClose, (SDL_Joystick * joystick), (joystick), )                                                \
    X(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)                               \
    X(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int device_index), (device_index), -1)                         \
    X(int, SDL_JoystickAttachVirtualEx, (const SDL_VirtualJoystickDesc* desc), (desc), -1)                             \
    X(int, SDL_JoystickDetachVirtual, (int device_index), (device_index), -1)                                          \
    X(int, SDL_JoystickSetVirtualAxis, (SDL_Joystick * joystick, int axis, Sint16 value), (joystick, axis, value), -1) \
    X(int, SDL_JoystickSetVirtualButton, (SDL_Joystick * joystick, int button, Uint8 value), (joystick, button, value), -1)

#define KORVANE_MIXER_FUNCTIONS(X)                                                                           \
    X(int, Mix_OpenAudioDevice,                                                                              \
      (int frequency, Uint16 format, int channels, int chunksize, const char* device, int allowed_changes),  \
      (frequency, format, channels, chunksize, device, allowed_changes), -1)                                 \
    X(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels), 0) \
    X(void, Mix_CloseAudio, (void), (), )                                                                    \
    X(int, Mix_AllocateChannels, (int numchans), (numchans), 0)                                              \
    X(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), nullptr)                         \
    X(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), )                                                   \
    X(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)         \
    X(int, Mix_HaltChannel, (int channel), (channel), 0)                                                     \
    X(int, Mix_Playing, (int channel), (channel), 0)

// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is a declarator, which parentheses would break.
#define KORVANE_POINTER(result, name, params, args, failure) decltype(&::name) name = nullptr;

// An opened library, or why it could not be opened.
struct Library {
    const char* name = nullptr;
    void* handle = nullptr;
    std::string error;
};

template <typename F>
void look_up(const Library& lib, const char* name, F& fn) {
    // POSIX guarantees that dlsym's answer converts to a function pointer.
    fn = reinterpret_cast<F>(dlsym(lib.handle, name));
    if (!fn) qWarning().noquote() << "SDL :" << name << "manque dans" << lib.name << "(une version plus ancienne ?)";
}

Library open_library(const char* name, const char* without) {
    Library lib {name, nullptr, {}};
    // Local: the libraries' symbols stay out of the program's namespace, where the functions below have
    // the same names. The mixer still finds SDL2 through its own dependency on it.
    lib.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (lib.handle) return lib;
    const char* why = dlerror();
    lib.error = std::string(name) + " ne peut pas être ouverte : " + (why ? why : "raison inconnue");
    qWarning().noquote() << "SDL :" << (lib.error + " ; " + without).c_str();
    return lib;
}

struct Sdl2 {
    Library lib;
    decltype(&::SDL_GetError) SDL_GetError = nullptr;
    decltype(&::SDL_SetError) SDL_SetError = nullptr;
    KORVANE_SDL2_FUNCTIONS(KORVANE_POINTER)
};

struct Mixer {
    Library lib;
    KORVANE_MIXER_FUNCTIONS(KORVANE_POINTER)
};

#define KORVANE_LOOK_UP(result, name, params, args, failure) look_up(s.lib, #name, s.name);

const Sdl2& sdl2() {
    // A function's static is made once, by the first thread that comes, the others waiting for it.
    static const Sdl2 loaded = [] {
        Sdl2 s;
        s.lib = open_library(SDL2_NAME, "le jeu continue sans son ni manette");
        if (!s.lib.handle) return s;
        look_up(s.lib, "SDL_GetError", s.SDL_GetError);
        look_up(s.lib, "SDL_SetError", s.SDL_SetError);
        KORVANE_SDL2_FUNCTIONS(KORVANE_LOOK_UP)
        return s;
    }();
    return loaded;
}

const Mixer& mixer() {
    static const Mixer loaded = [] {
        Mixer s;
        // SDL2 first: without it the mixer cannot be opened either, and its absence is already said.
        if (!sdl2().lib.handle) {
            s.lib = {MIXER_NAME, nullptr, sdl2().lib.error};
            return s;
        }
        s.lib = open_library(MIXER_NAME, "le jeu continue sans son");
        if (!s.lib.handle) return s;
        KORVANE_MIXER_FUNCTIONS(KORVANE_LOOK_UP)
        return s;
    }();
    return loaded;
}

// What SDL_GetError says after a call that could not be made.
void say_missing(const Library& lib, const char* function) {
    const Sdl2& s = sdl2();
    if (!s.SDL_SetError) return;  // SDL_GetError then answers with SDL2's own failure
    if (lib.handle) s.SDL_SetError("%s manque dans %s", function, lib.name);
    else s.SDL_SetError("%s", lib.error.c_str());
}

}  // namespace

void korvane::open_sdl_libraries() {
    sdl2();
    mixer();
}

extern "C" {

const char* SDL_GetError(void) {
    const Sdl2& s = sdl2();
    if (s.SDL_GetError) return s.SDL_GetError();
    return s.lib.handle ? "SDL_GetError manque dans libSDL2-2.0.so.0" : s.lib.error.c_str();
}

#define KORVANE_CALL(library, result, name, params, args, failure) \
    result name params {                                           \
        if (const auto fn = library().name) return fn args;        \
        say_missing(library().lib, #name);                         \
        return failure;                                            \
    }
#define KORVANE_SDL2_CALL(result, name, params, args, failure)  KORVANE_CALL(sdl2, result, name, params, args, failure)
#define KORVANE_MIXER_CALL(result, name, params, args, failure) KORVANE_CALL(mixer, result, name, params, args, failure)

KORVANE_SDL2_FUNCTIONS(KORVANE_SDL2_CALL)
KORVANE_MIXER_FUNCTIONS(KORVANE_MIXER_CALL)

}  // extern "C"
