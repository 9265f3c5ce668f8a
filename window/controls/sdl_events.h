#pragma once
// SDL's events in the front end's terms (control_events.h), and the pads behind them: SDL's
// game-controller API opens each pad as it is plugged in and closes it when it goes, so pads
// come and go while playing. Keys are read by their place on the keyboard (W is where W is on
// a QWERTY board, whatever the layout prints on it). Events the game has no use for give
// nothing; a pad without some buttons or axes simply never sends them.

#include <map>
#include <optional>

#include "window/controls/control_events.h"

union SDL_Event;
struct _SDL_GameController;

namespace frontend {

// The control event for an SDL event, or none.
std::optional<ControlEvent> control_event(const SDL_Event& event);

// Opens plugged pads and closes unplugged ones; needs SDL's game-controller subsystem.
class Pads {
public:
    Pads() = default;
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Opens every pad plugged in already; false when the subsystem cannot start.
    bool start();
    // Handles an SDL event about pads: opens a new one, closes a gone one. The pad id in the
    // control events is SDL's instance id.
    void on_event(const SDL_Event& event);
    std::size_t open() const { return pads_.size(); }

private:
    std::map<int, _SDL_GameController*> pads_;
    bool started_ = false;
};

}  // namespace frontend
