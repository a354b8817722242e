// Where the game opens SDL2 and SDL2_mixer itself at their first use (Linux, sdl_library.cpp), this
// opens both at once on the calling thread, so that a worker can take the few milliseconds they cost
// off the main thread. Where they are linked with the program it has nothing to do. Safe from any thread.
#pragma once

namespace korvane {

#ifdef KORVANE_SDL_AT_FIRST_USE
void open_sdl_libraries();
#else
inline void open_sdl_libraries() {}
#endif

}  // namespace korvane
