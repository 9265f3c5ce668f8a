#include "window/controls/screen/person_at_window.h"

#include <SDL.h>
#include <imgui.h>

namespace frontend {

PersonAtWindow::PersonAtWindow(SDL_Window* window, host::Prefs& store, std::ostream& say)
    : window_(window), controls_(store, say) {
    apply_window_settings();
}

PersonAtWindow::~PersonAtWindow() {
    if (gone_) gone_();
}

void PersonAtWindow::apply_window_settings() {
    const Settings& s = controls_.settings();
    if (window_ && !s.fullscreen &&
        (s.window_width != applied_.window_width || s.window_height != applied_.window_height))
        SDL_SetWindowSize(window_, s.window_width, s.window_height);
    if (window_ && s.fullscreen != applied_.fullscreen)
        SDL_SetWindowFullscreen(window_, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    applied_ = s;
}

void PersonAtWindow::on_event(const SDL_Event& e) {
    int width = 0, height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
    // The window does not run ImGui's own reading of the pointer: it is given here.
    ImGuiIO& io = ImGui::GetIO();
    if (e.type == SDL_MOUSEMOTION && !controls_.pointer_captured())
        io.MousePos = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
        e.button.button == SDL_BUTTON_LEFT && !controls_.pointer_captured()) {
        io.MousePos = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // ImGui reads the button once a frame: a tap pressed and let go between two frames
        // stays down for the frame after it, and is let go after that one saw it.
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            io.MouseDown[0] = true;
            press_unseen_ = true;
        } else if (press_unseen_) {
            release_unseen_ = true;
        } else {
            io.MouseDown[0] = false;
        }
        // A press on the panel or the settings button is theirs, not the game's.
        if (io.WantCaptureMouse && e.type == SDL_MOUSEBUTTONDOWN) return;
    }
    controls_.on_event(e, static_cast<float>(width), static_cast<float>(height));
}

bool PersonAtWindow::after_frame(host::World& world) {
    if (!(controls_.settings() == applied_)) apply_window_settings();
    return controls_.after_frame(world);
}

void PersonAtWindow::draw_overlays(host::World& world, float width, float height) {
    // Inside ImGui's frame: it has seen the button as it was when the frame began.
    press_unseen_ = false;
    if (release_unseen_) {
        ImGui::GetIO().MouseDown[0] = false;
        release_unseen_ = false;
    }
    controls_.draw_overlays(world, width, height);
}

}  // namespace frontend
