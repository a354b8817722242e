#include "platform/ui/joypad.h"

#include <QDateTime>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

constexpr std::array<PadInput, 4> DIRECTIONS = {PadInput::Up, PadInput::Down, PadInput::Left, PadInput::Right};

int direction_slot(PadInput d) {
    switch (d) {
    case PadInput::Up: return 0;
    case PadInput::Down: return 1;
    case PadInput::Left: return 2;
    case PadInput::Right: return 3;
    default: return -1;
    }
}

std::optional<PadInput> from_button(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadInput::A;
    case SDL_CONTROLLER_BUTTON_B: return PadInput::B;
    case SDL_CONTROLLER_BUTTON_START: return PadInput::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadInput::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadInput::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadInput::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadInput::Right;
    default: return std::nullopt;
    }
}

SDL_GameControllerButton to_button(PadInput which) {
    switch (which) {
    case PadInput::A: return SDL_CONTROLLER_BUTTON_A;
    case PadInput::B: return SDL_CONTROLLER_BUTTON_B;
    case PadInput::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadInput::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadInput::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadInput::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadInput::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

bool is_direction(PadInput which) { return direction_slot(which) >= 0; }

}  // namespace

Joypad::Joypad(QObject* parent) : QObject(parent) {
    timer_.setInterval(POLL_MS);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(QDateTime::currentMSecsSinceEpoch()); });
}

Joypad::~Joypad() {
    if (!running_) return;
    timer_.stop();
    detach_virtual();
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    controllers_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Joypad::start() {
    if (running_) return true;
    // As for the sounds: SDL must leave SIGINT and SIGTERM to the platform.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    running_ = true;
    timer_.start();
    return true;
}

void Joypad::poll(qint64 now_ms) {
    if (!running_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                const bool known = std::any_of(controllers_.begin(), controllers_.end(), [id](void* p) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(p))) == id;
                });
                if (known) SDL_GameControllerClose(c);  // already open: drop the extra reference
                else controllers_.push_back(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                auto* c = static_cast<SDL_GameController*>(*it);
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    controllers_.erase(it);
                    break;
                }
            }
            release_all(now_ms);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto which = from_button(e.cbutton.button)) press(*which, e.cbutton.state == SDL_PRESSED, now_ms);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick(e.caxis.value, stick_y_, now_ms);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick(stick_x_, e.caxis.value, now_ms);
            break;
        default: break;
        }
    }
    tick(now_ms);
}

// ---- the action layer -------------------------------------------------------------------------------

void Joypad::press(PadInput which, bool down, qint64 now_ms) {
    if (!is_direction(which)) {
        if (down) Q_EMIT input(which, false);
        return;
    }
    const int slot = direction_slot(which);
    if (pad_[static_cast<std::size_t>(slot)] == down) return;
    pad_[static_cast<std::size_t>(slot)] = down;
    pad_since_[static_cast<std::size_t>(slot)] = now_ms;
    update_direction(now_ms);
}

void Joypad::stick(int x, int y, qint64 now_ms) {
    stick_x_ = x;
    stick_y_ = y;
    update_direction(now_ms);
}

void Joypad::release_all(qint64 now_ms) {
    pad_ = {};
    stick_x_ = stick_y_ = 0;
    update_direction(now_ms);
}

std::optional<PadInput> Joypad::direction() const {
    // The directional pad first: the direction pressed last among those held.
    std::optional<PadInput> pad;
    qint64 since = 0;
    for (PadInput d : DIRECTIONS) {
        const auto slot = static_cast<std::size_t>(direction_slot(d));
        if (pad_[slot] && (!pad || pad_since_[slot] >= since)) {
            pad = d;
            since = pad_since_[slot];
        }
    }
    if (pad) return pad;

    // The stick: a direction it already holds lasts down to the release zone.
    auto along = [this](PadInput d) {
        switch (d) {
        case PadInput::Up: return -stick_y_;
        case PadInput::Down: return stick_y_;
        case PadInput::Left: return -stick_x_;
        default: return stick_x_;
        }
    };
    if (held_ && along(*held_) >= RELEASE_ZONE) return held_;
    const int ax = std::abs(stick_x_), ay = std::abs(stick_y_);
    if (std::max(ax, ay) < DEAD_ZONE) return std::nullopt;
    if (ax >= ay) return stick_x_ < 0 ? PadInput::Left : PadInput::Right;
    return stick_y_ < 0 ? PadInput::Up : PadInput::Down;
}

void Joypad::update_direction(qint64 now_ms) {
    const std::optional<PadInput> now = direction();
    if (now == held_) return;
    held_ = now;
    if (!now) return;
    next_repeat_ = now_ms + REPEAT_DELAY_MS;
    Q_EMIT input(*now, false);
}

void Joypad::tick(qint64 now_ms) {
    if (!held_ || now_ms < next_repeat_) return;
    next_repeat_ = std::max(next_repeat_ + REPEAT_INTERVAL_MS, now_ms + 1);
    Q_EMIT input(*held_, true);
}

// ---- the virtual controller ---------------------------------------------------------------------------

bool Joypad::attach_virtual() {
    if (!running_ || virtual_) return virtual_ != nullptr;
    SDL_VirtualJoystickDesc desc {};  // zeroed here, not by SDL_zero: that would be one more SDL call
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    desc.name = "Korvane virtual controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) {
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    virtual_ = j;
    return true;
}

bool Joypad::set_virtual(PadInput which, bool down) {
    if (!virtual_) return false;
    return SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(virtual_), to_button(which),
                                        down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool Joypad::set_virtual_stick(int x, int y) {
    if (!virtual_) return false;
    auto* j = static_cast<SDL_Joystick*>(virtual_);
    const auto clamp = [](int v) { return static_cast<Sint16>(std::clamp(v, -32768, 32767)); };
    return SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, clamp(x)) == 0 &&
           SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, clamp(y)) == 0;
}

void Joypad::detach_virtual() {
    if (!virtual_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(virtual_));
    SDL_JoystickClose(static_cast<SDL_Joystick*>(virtual_));
    virtual_ = nullptr;
    // The device index may have moved since: find the virtual one by its instance.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
}

}  // namespace korvane
