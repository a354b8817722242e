// The few inputs a joypad gives the game, apart from the Joypad that reads them from SDL, so that the
// game's input handling can name them without taking in the device layer.
#pragma once

namespace korvane {

// What a joypad says to the game.
enum class PadInput { A, B, Start, Up, Down, Left, Right };

}  // namespace korvane
