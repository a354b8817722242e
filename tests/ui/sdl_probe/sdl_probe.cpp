// Opens the sounds and the joypad as the game does after its first frame, and says on stdout what it got,
// one "what value" line each. The SdlLibrary tests run it where SDL2 or SDL2_mixer cannot be loaded.
#include "audio/ui/audio.h"
#include "platform/ui/joypad.h"

#include <QCoreApplication>

#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>

namespace {
const char* yes_no(bool b) { return b ? "yes" : "no"; }
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program is linked as the game is: SDL2 is not in the process until something calls it.
    std::printf("sdl-at-start %s\n", yes_no(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr));
    korvane::Audio audio;
    std::printf("sound %s\n", yes_no(audio.has_output()));
    std::printf("sound-error %s\n", SDL_GetError());
    korvane::Joypad pad;
    std::printf("joypad %s\n", yes_no(pad.start()));
    return 0;
}
