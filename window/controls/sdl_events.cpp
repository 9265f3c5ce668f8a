/*
 * Turns SDL events into the front end's control events and keeps the game controllers open that
 * some of them come from. The two halves share no state but belong together: SDL sends button and
 * axis events for opened controllers, so Pads has to open a pad before control_event can see
 * anything from it. A removal matters to both, as control_event reports it to the controls while
 * Pads closes the device. Pads are known throughout by SDL's instance id.
 */
#include "window/controls/sdl_events.h"

#include <SDL.h>

#include <algorithm>

namespace frontend {
namespace {

// Both shift keys become one, so later code cannot tell them apart. Key::other marks a key without
// a use, which control_event drops.
Key key_of(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return Key::w;
        case SDL_SCANCODE_A:
            return Key::a;
        case SDL_SCANCODE_S:
            return Key::s;
        case SDL_SCANCODE_D:
            return Key::d;
        case SDL_SCANCODE_UP:
            return Key::up;
        case SDL_SCANCODE_DOWN:
            return Key::down;
        case SDL_SCANCODE_LEFT:
            return Key::left;
        case SDL_SCANCODE_RIGHT:
            return Key::right;
        case SDL_SCANCODE_Q:
            return Key::q;
        case SDL_SCANCODE_E:
            return Key::e;
        case SDL_SCANCODE_F:
            return Key::f;
        case SDL_SCANCODE_V:
            return Key::v;
        case SDL_SCANCODE_C:
            return Key::c;
        case SDL_SCANCODE_T:
            return Key::t;
        case SDL_SCANCODE_SPACE:
            return Key::space;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::shift;
        case SDL_SCANCODE_ESCAPE:
            return Key::escape;
        case SDL_SCANCODE_F1:
            return Key::f1;
        default:
            return Key::other;
    }
}

// Unlike an unknown key or pad button, MouseButton::other is not dropped by control_event: an
// extra mouse button still arrives as an event.
MouseButton mouse_of(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::middle;
        default:
            return MouseButton::other;
    }
}

// Face buttons are named by where they sit, not by their letter: A is the lower one, so south, and
// Y the upper one, so north.
PadButton pad_button_of(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::south;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::east;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::west;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::north;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::left_shoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::right_shoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::dpad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::dpad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::dpad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::dpad_right;
        default:
            return PadButton::other;
    }
}

std::optional<PadAxis> pad_axis_of(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::left_x;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::left_y;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::right_x;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::right_y;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::left_trigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::right_trigger;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Keeps no state between calls, so the same event gives the same result each time. Whether the
// pointer is free or captured is for the caller to sort out beforehand.
std::optional<ControlEvent> control_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = key_of(e.key.keysym.scancode);
            if (key == Key::other) return std::nullopt;
            // A held key makes SDL send further key-downs; they are passed on with the last field
            // true, so the receiver can tell them from the first press.
            return KeyEvent{key, e.type == SDL_KEYDOWN, e.key.repeat != 0};
        }
        case SDL_MOUSEMOTION:
            // The movement since the last motion event, not the position: in relative mouse mode
            // the cursor stands still and this is what still tells of movement.
            return MouseMotion{static_cast<float>(e.motion.xrel),
                               static_cast<float>(e.motion.yrel)};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return MouseButtonEvent{mouse_of(e.button.button), e.type == SDL_MOUSEBUTTONDOWN};
        case SDL_MOUSEWHEEL:
            return MouseWheel{static_cast<float>(e.wheel.y)};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const PadButton b = pad_button_of(e.cbutton.button);
            if (b == PadButton::other) return std::nullopt;
            return PadButtonEvent{e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN};
        }
        case SDL_CONTROLLERAXISMOTION: {
            const std::optional<PadAxis> axis = pad_axis_of(e.caxis.axis);
            if (!axis) return std::nullopt;
            // The axis is a signed 16-bit value, whose lowest is one step further from zero than
            // its highest: -32768 / 32767 is just below -1, and the clamp brings it back. A
            // trigger runs from 0 to 32767, so it gives 0 to 1.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
            return PadAxisEvent{e.caxis.which, *axis, v};
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal `which` is the instance id, the same number the pad's button and axis
            // events carried, so the receiver can match them.
            return PadRemoved{e.cdevice.which};
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return FocusLost{};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The pads are closed while the subsystem still runs. SDL counts the starts of a subsystem, so it
// is quit only if start() succeeded in starting it, which keeps the count even.
Pads::~Pads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// May be called again: the subsystem is started once, and pads already in the map are kept as they
// are. A single pad that does not open is skipped and does not make the result false.
bool Pads::start() {
    if (!started_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        started_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks that SDL has no controller mapping for are passed over.
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL hands out the same controller again when it is already open and counts the
            // openings. If the id is in the map, this close takes back the extra count and the
            // first opening stays good.
            if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
        }
    }
    return true;
}

void Pads::on_event(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is the device index here; the pad's events carry its instance id.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL also announces pads that were there when the subsystem started, so one opened by
            // start() can turn up here a second time; the refused emplace is balanced as in
            // start().
            if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
        }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = pads_.find(e.cdevice.which);
        // A removal for a pad that was never opened finds no entry and is ignored.
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
    }
}

}  // namespace frontend
