// Joypads through SDL's game controller layer, turned into the few inputs the game reads: the A, B and
// Start buttons, and four directions from the directional pad or the left stick.
//
// Contract:
// - `start` opens SDL's game controller subsystem and polls it on a timer; controllers plugged in
//   before or after start-up are opened as they are announced and closed when they go. When SDL
//   cannot open the subsystem (no device support, a headless machine, on Linux no SDL2 library to
//   open: see sdl_library.cpp) `start` returns false and the game simply has no joypad: nothing is
//   logged but a missing library, nothing else changes.
// - `input` is emitted once per press of A, B or Start (buttons never repeat) and once when a
//   direction starts; a direction held longer repeats after REPEAT_DELAY_MS, then every
//   REPEAT_INTERVAL_MS, with `repeat` true. The stick counts only past DEAD_ZONE and lets go below
//   RELEASE_ZONE; the directional pad, while held, wins over the stick.
// - The action layer (`press`, `stick`, `tick`) takes explicit times in milliseconds, so the same
//   code serves the SDL poll and a caller that feeds it inputs of its own.
#pragma once

#include "platform/ui/pad_input.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <optional>
#include <vector>

namespace korvane {

class Joypad : public QObject {
    Q_OBJECT

public:
    static constexpr int DEAD_ZONE = 16000;     // of 32767
    static constexpr int RELEASE_ZONE = 12000;  // a held stick direction lets go below this
    static constexpr int REPEAT_DELAY_MS = 400;
    static constexpr int REPEAT_INTERVAL_MS = 140;
    static constexpr int POLL_MS = 16;

    explicit Joypad(QObject* parent = nullptr);
    ~Joypad() override;

    // Opens the game controller subsystem and starts the poll timer; false when SDL refused.
    bool start();
    bool running() const { return running_; }
    // Number of controllers open now.
    int connected() const { return static_cast<int>(controllers_.size()); }

    // One turn of the poll at `now_ms`: SDL's pending controller events, then the held direction's repeat.
    void poll(qint64 now_ms);

    // ---- the action layer ---------------------------------------------------------------------------
    // A button or a direction of the directional pad going down or up.
    void press(PadInput which, bool down, qint64 now_ms);
    // The left stick's position, each axis from −32768 to 32767 (y grows downwards).
    void stick(int x, int y, qint64 now_ms);
    // Emits the repeat of the held direction when it is due.
    void tick(qint64 now_ms);
    // Lets go of everything held (a controller went away).
    void release_all(qint64 now_ms);

    // ---- a virtual controller (SDL's own), to drive the game without a device ------------------------
    // Attaches one and returns whether it worked; it is announced like a real one at the next poll.
    bool attach_virtual();
    bool set_virtual(PadInput which, bool down);
    bool set_virtual_stick(int x, int y);
    void detach_virtual();

Q_SIGNALS:
    void input(korvane::PadInput which, bool repeat);

private:
    std::optional<PadInput> direction() const;
    void update_direction(qint64 now_ms);

    bool running_ = false;
    QTimer timer_;
    std::vector<void*> controllers_;  // SDL_GameController*
    void* virtual_ = nullptr;         // SDL_Joystick* of the virtual controller

    std::array<bool, 4> pad_ {};          // up, down, left, right held on the directional pad
    std::array<qint64, 4> pad_since_ {};  // when each was pressed: the latest held one counts
    int stick_x_ = 0, stick_y_ = 0;
    std::optional<PadInput> held_;
    qint64 next_repeat_ = 0;
};

}  // namespace korvane
