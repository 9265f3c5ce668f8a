#pragma once
// A person at the window: everything the window hears goes to the controls (keys, the captured
// mouse, pads, focus), or, while the pointer is free, to the screen's buttons and sticks under
// it; fingers work the on-screen controls, each on its own. The game is heard through the
// sound device (or silently, said once). The player's settings are read from the store at the
// start (a value out of range is clamped and said once) and saved when the panel changes them.
//
// Over the game it draws, with Dear ImGui: the F1 help, the key bindings beside the first
// briefing, a settings button on the home screen and in a pause, and the settings panel.

#include <map>
#include <memory>
#include <ostream>

#include "app/session/game_session.h"
#include "window/controls/controls.h"
#include "window/controls/pointer_press.h"
#include "window/controls/sdl_events.h"
#include "window/settings/settings.h"
#include "window/sound/game_sound.h"

union SDL_Event;

namespace host {
class Prefs;
class World;
}  // namespace host

namespace frontend {

class PlayerControls final : public app::FrameDriver {
public:
    // `store` and `say` must outlive it; `say` hears the one-line notes (no sound device, a
    // setting clamped).
    PlayerControls(host::Prefs& store, std::ostream& say);
    ~PlayerControls() override;

    // Every window event, before the frame it arrives in; `width` x `height` is the window's
    // size in the events' units.
    void on_event(const SDL_Event& event, float width, float height);

    void before_frame(host::World& world) override;
    bool after_frame(host::World& world) override;

    // Inside the window's ImGui frame, after the screens are drawn.
    void draw_overlays(host::World& world, float width, float height);

    const Settings& settings() const { return settings_; }
    void apply(const Settings& settings);
    Controls& controls() { return controls_; }
    SoundSystem& sound() { return sound_.system(); }
    // Whether the pointer should be captured now (SDL's relative mouse mode).
    bool pointer_captured() const { return controls_.pointer_captured(); }
    bool settings_open() const { return settings_open_; }

private:
    void pointer_event(const SDL_Event& event, float width, float height);
    void click_if_button(const Target& target);

    host::Prefs& store_;
    std::ostream& say_;
    Settings settings_;
    Controls controls_;
    Pads pads_;
    GameSound sound_;
    host::World* world_ = nullptr;  // the world of the last frame, for hit tests
    PointerPress mouse_;
    std::map<long long, PointerPress> fingers_;
    bool settings_open_ = false;
    bool captured_ = false;
    bool briefing_bindings_ = false;  // shown beside the briefing under way
};

}  // namespace frontend
