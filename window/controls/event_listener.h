#pragma once
// What hears the window's events: the controls plug in here, apart from the loop that reads the
// events so that they need none of it.

union SDL_Event;

namespace window {

// Hears every window event before the frame it arrives in runs.
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void on_event(const SDL_Event& event) = 0;
};

}  // namespace window
