#include "window/controls/screen/player_controls.h"

#include <SDL.h>
#include <imgui.h>

#include "game/prefs_keys.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/play_state.h"
#include "host/ui/ui.h"
#include "window/controls/aim_view.h"
#include "window/controls/screen/hit_test.h"
#include "window/screens/hud.h"
#include "window/screens/screens.h"

namespace frontend {

PlayerControls::PlayerControls(host::Prefs& store, std::ostream& say) : store_(store), say_(say) {
    std::vector<std::string> reports;
    settings_ = load_settings(store_, &reports);
    for (const std::string& r : reports) say_ << "hunt: " << r << '\n';
    controls_.set_settings(settings_);
    sound_.open(settings_.volume, say_);
    if (!pads_.start()) say_ << "hunt: no game controllers: " << SDL_GetError() << '\n';
}

PlayerControls::~PlayerControls() { window::show_touch_controls(true); }

void PlayerControls::apply(const Settings& settings) {
    settings_ = clamped(settings);
    controls_.set_settings(settings_);
    sound_.set_volume(settings_.volume);
    save_settings(store_, settings_);
    store_.save();
}

void PlayerControls::click_if_button(const Target& target) {
    // The screens' buttons click under the pointer, as a menu's do; the sticks stay quiet.
    const auto* button = dynamic_cast<const host::Button*>(target.control);
    if (button && button->accepts_input()) sound_.click();
}

void PlayerControls::pointer_event(const SDL_Event& e, float width, float height) {
    if (!world_) return;
    auto under = [&](host::Vec2 at) { return hit_test(*world_, width, height, at); };
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            const host::Vec2 at{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            mouse_.move(under(at), at);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            const host::Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                const Target target = under(at);
                click_if_button(target);
                mouse_.down(target, at);
            } else
                mouse_.up(under(at));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come in shares of the screen.
            const host::Vec2 at{e.tfinger.x * width, e.tfinger.y * height};
            PointerPress& finger = fingers_[static_cast<long long>(e.tfinger.fingerId)];
            if (e.type == SDL_FINGERDOWN) {
                controls_.set_touch_style(true);
                const Target target = under(at);
                click_if_button(target);
                finger.down(target, at);
            } else if (e.type == SDL_FINGERMOTION) {
                finger.move(under(at), at);
            } else {
                finger.up(under(at));
                fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
            }
            break;
        }
        default:
            break;
    }
}

void PlayerControls::on_event(const SDL_Event& e, float width, float height) {
    pads_.on_event(e);
    // A key, a click, a finger or a pad's button ends a kill replay, and does nothing else.
    if (window::kill_replay_showing() &&
        (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
         e.type == SDL_CONTROLLERBUTTONDOWN)) {
        window::skip_kill_replay();
        return;
    }
    const bool pointer = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                         e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERDOWN ||
                         e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
    // Touch screens also send mouse events for each finger; the finger events do the work.
    const bool from_touch = (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) ||
                            ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
                             e.button.which == SDL_TOUCH_MOUSEID);
    if (from_touch) return;
    if (settings_open_ && pointer) return;  // the panel has the pointer
    if (pointer && !captured_) pointer_event(e, width, height);
    const bool mouse_up = e.type == SDL_MOUSEBUTTONUP;
    // With the pointer free the controls hear only let-gos, so a button held into a pause
    // comes up.
    if (pointer && !captured_ && !mouse_up) return;
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP) return;
    if (std::optional<ControlEvent> c = control_event(e)) {
        // A desktop key after touching goes back to mouse look.
        if (std::holds_alternative<KeyEvent>(*c) && controls_.touch_style() &&
            std::get<KeyEvent>(*c).key != Key::t && fingers_.empty())
            controls_.set_touch_style(false);
        controls_.handle(*c);
    }
}

void PlayerControls::before_frame(host::World& world) {
    world_ = &world;
    controls_.set_overlay(settings_open_);
    controls_.before_frame(world);
    window::show_touch_controls(controls_.touch_style());
    if (controls_.pointer_captured() != captured_) {
        captured_ = controls_.pointer_captured();
        SDL_SetRelativeMouseMode(captured_ ? SDL_TRUE : SDL_FALSE);
    }
}

bool PlayerControls::after_frame(host::World& world) {
    sound_.after_frame(world);
    return true;
}

void PlayerControls::draw_overlays(host::World& world, float width, float height) {
    const host::Scene& scene = world.scene();
    const bool home = scene.name() == "Home";
    const bool paused = scene.name() == "GamePlay" && world.time().time_scale == 0;
    const ImGuiWindowFlags panel = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize;

    if ((home || paused) && !settings_open_) {
        ImGui::SetNextWindowPos(ImVec2(width - 20, 20), ImGuiCond_Always, ImVec2(1, 0));
        ImGui::Begin("##settings-button", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoBackground);
        if (ImGui::Button("Settings")) settings_open_ = true;
        ImGui::End();
    }
    if (settings_open_) {
        if (!home && !paused) settings_open_ = false;
        ImGui::SetNextWindowPos(ImVec2(width / 2, height / 2), ImGuiCond_Appearing,
                                ImVec2(0.5f, 0.5f));
        bool open = true;
        // Opaque: the level's screens behind it would show through its sliders.
        ImGui::SetNextWindowBgAlpha(1.f);
        ImGui::Begin("Settings", &open, panel);
        Settings s = settings_;
        ImGui::SliderFloat("Volume", &s.volume, 0, 1);
        ImGui::SliderFloat("Mouse sensitivity", &s.mouse_sensitivity, 0.1f, 5);
        ImGui::Checkbox("Invert look", &s.invert_look);
        ImGui::Checkbox("Full screen", &s.fullscreen);
        ImGui::InputInt("Window width", &s.window_width, 10, 100);
        ImGui::InputInt("Window height", &s.window_height, 10, 100);
        if (!(s == settings_)) apply(s);
        if (ImGui::Button("Close")) open = false;
        ImGui::End();
        if (!open) settings_open_ = false;
    }

    // Through a scope with the on-screen controls: a button to hold the breath, as a thumb
    // would, beside the fire button.
    window::AimView& aim = window::aim_view();
    if (aim.zoomed && controls_.touch_style()) {
        ImGui::SetNextWindowPos(ImVec2(width - 40, height * 0.55f), ImGuiCond_Always,
                                ImVec2(1, 0.5f));
        ImGui::Begin("##hold-breath", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoBackground);
        ImGui::Button("Hold breath", ImVec2(150, 60));
        aim.breath_button = ImGui::IsItemActive();
        ImGui::End();
    } else {
        aim.breath_button = false;
    }

    // The bindings beside the first briefing, and whenever F1 asks for them.
    const host::PlayState* play =
        scene.name() == "GamePlay" ? scene.find_first<host::PlayState>() : nullptr;
    const bool briefing = play && play->briefing_shown();
    if (briefing && !briefing_bindings_ && store_.get_int(frontend_keys::bindings_shown) != 1) {
        briefing_bindings_ = true;
        store_.set_int(frontend_keys::bindings_shown, 1);
    }
    if (!briefing) briefing_bindings_ = false;
    // The bindings never change while the program runs: listed and joined once.
    static const std::vector<std::string> bindings = help_lines();
    if (controls_.help_shown()) {
        // Asked for: the whole list in the middle, over whatever is there.
        ImGui::SetNextWindowPos(ImVec2(width / 2, height / 2), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(width - 40, height - 40));
        ImGui::SetNextWindowBgAlpha(0.85f);
        ImGui::Begin("Controls (F1)", nullptr, panel | ImGuiWindowFlags_NoInputs);
        ImGui::PushTextWrapPos(width - 80);
        for (const std::string& line : bindings) ImGui::TextWrapped("%s", line.c_str());
        ImGui::PopTextWrapPos();
        ImGui::End();
    } else if (briefing_bindings_) {
        // Offered: one short line along the bottom, clear of the briefing the player is
        // reading: the few keys a first hunt needs, and where the rest are.
        static constexpr const char* kStrip =
            "W A S D  move     mouse  look     left button  fire     right button  zoom     "
            "Q  next weapon     F1  for all";
        ImGui::SetNextWindowPos(ImVec2(width / 2, height - 12), ImGuiCond_Always, ImVec2(0.5f, 1));
        ImGui::SetNextWindowBgAlpha(0.75f);
        ImGui::Begin("##bindings-strip", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::TextUnformatted(kStrip);
        ImGui::End();
    }
}

}  // namespace frontend
