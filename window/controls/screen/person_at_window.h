#pragma once
// The person's controls plugged into the window: each window event goes to them (and to Dear
// ImGui's pointer, so the settings panel answers), the overlays are drawn in the window's
// frame, and the settings that belong to the window (full screen, size) are applied to it.

#include <functional>

#include "app/session/game_session.h"
#include "window/controls/event_listener.h"
#include "window/controls/screen/player_controls.h"

struct SDL_Window;

namespace frontend {

class PersonAtWindow final : public app::FrameDriver, public window::EventListener {
public:
    PersonAtWindow(SDL_Window* window, host::Prefs& store, std::ostream& say);
    ~PersonAtWindow() override;

    void on_event(const SDL_Event& event) override;
    void before_frame(host::World& world) override { controls_.before_frame(world); }
    bool after_frame(host::World& world) override;
    void draw_overlays(host::World& world, float width, float height);
    // Called when it is destroyed (the front end forgets it).
    void on_gone(std::function<void()> gone) { gone_ = std::move(gone); }
    const PlayerControls& controls() const { return controls_; }

private:
    void apply_window_settings();

    SDL_Window* window_;
    PlayerControls controls_;
    Settings applied_;
    std::function<void()> gone_;
    bool press_unseen_ = false;    // a press ImGui's frame has not seen yet
    bool release_unseen_ = false;  // its release, held back until it has
};

}  // namespace frontend
