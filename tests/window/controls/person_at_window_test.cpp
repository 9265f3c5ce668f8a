// The person's pointer on the panels ImGui draws (the settings button): ImGui reads the button
// once a frame, so a tap pressed and let go between two frames must still click.
#include "window/controls/screen/person_at_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <sstream>

#include "app/session/game_session.h"
#include "game/prefs_keys.h"
#include "host/core/scene.h"
#include "host/store/prefs.h"
#include "host/ui/play_state.h"
#include "window/shared_shooter.h"

namespace {

SDL_Event left_button(Uint32 type, ImVec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return e;
}

TEST(PersonAtWindow, ATapBetweenTwoFramesOnTheSettingsButtonOpensTheSettings) {
    window::Shooter& shooter = test_support::shared_shooter();
    host::MemoryPrefs prefs;
    auto world = app::fresh_world(HUNT_SOURCE_SCENES, 1);
    world->set_prefs(&prefs);
    ASSERT_TRUE(world->load_scene_now("Home")) << world->last_load_error();
    world->step_frames(2);
    std::ostringstream said;
    frontend::PersonAtWindow person(nullptr, prefs, said);
    shooter.set_overlay(
        [&](host::World& w, float width, float height) { person.draw_overlays(w, width, height); });
    std::string error;
    const auto frame = [&] { shooter.shoot(*world, 1280, 720, error); };

    frame();
    frame();  // the button is placed and sized
    ImGuiWindow* panel = ImGui::FindWindowByName("##settings-button");
    ASSERT_NE(panel, nullptr);
    const ImVec2 on = panel->Rect().GetCenter();
    person.on_event(left_button(SDL_MOUSEBUTTONDOWN, on));
    person.on_event(left_button(SDL_MOUSEBUTTONUP, on));
    EXPECT_FALSE(person.controls().settings_open());
    frame();  // sees the press
    frame();  // and the release: a click
    EXPECT_TRUE(person.controls().settings_open());
    shooter.set_overlay({});
}

// The window asks the play scene whether its briefing is up through the host's play state, knowing
// no game component: the key bindings come up beside the first briefing, once per store.
TEST(PersonAtWindow, TheBindingsComeUpBesideTheFirstBriefingOnly) {
    window::Shooter& shooter = test_support::shared_shooter();
    host::MemoryPrefs prefs;
    prefs.set_int(prefs_keys::Level, 1);
    prefs.set_int(prefs_keys::tutorial_first, 1);  // straight to the objective dialogue
    auto world = app::fresh_world(HUNT_SOURCE_SCENES, 1);
    world->set_prefs(&prefs);
    ASSERT_TRUE(world->load_scene_now("GamePlay")) << world->last_load_error();
    world->step_frames(2);
    const host::PlayState* play = world->scene().find_first<host::PlayState>();
    ASSERT_NE(play, nullptr) << "the play scene answers the window's question";
    ASSERT_TRUE(play->briefing_shown());
    std::ostringstream said;
    frontend::PersonAtWindow person(nullptr, prefs, said);
    shooter.set_overlay(
        [&](host::World& w, float width, float height) { person.draw_overlays(w, width, height); });
    std::string error;
    const auto strip_drawn = [&] {
        shooter.shoot(*world, 1280, 720, error);
        const ImGuiWindow* strip = ImGui::FindWindowByName("##bindings-strip");
        return strip && strip->Active;
    };

    EXPECT_EQ(prefs.get_int(frontend_keys::bindings_shown), 0);
    EXPECT_TRUE(strip_drawn());
    EXPECT_EQ(prefs.get_int(frontend_keys::bindings_shown), 1);
    // A second person at the same store, at the same briefing: already shown once.
    frontend::PersonAtWindow later(nullptr, prefs, said);
    shooter.set_overlay(
        [&](host::World& w, float width, float height) { later.draw_overlays(w, width, height); });
    strip_drawn();
    EXPECT_FALSE(strip_drawn());
    shooter.set_overlay({});
}

}  // namespace
