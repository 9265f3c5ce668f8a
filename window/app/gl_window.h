#pragma once
// One SDL window with an OpenGL 3.3 core context and Dear ImGui set up on it. Screenshots use a
// hidden window (SDL's offscreen driver or an X server both work); play uses a visible,
// resizable one. Everything that touches SDL or GL in the front end starts from here.

#include <memory>
#include <string>

#include "window/screens/fonts.h"

struct SDL_Window;

namespace window {

class GlWindow {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool visible = false;  // false: a hidden window for offscreen frames
        std::string title = "hunt";
    };
    // Null with a one-line reason in `error` when there is no display or no GL 3.3 context.
    static std::unique_ptr<GlWindow> open(const Options& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The drawable size in pixels.
    void drawable_size(int& width, int& height) const;
    // Rebuilds the fonts when the layout scale changed by more than a little.
    const Fonts& fonts_for(float scale);
    void swap();

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool imgui_ = false;
    bool imgui_sdl_ = false;
    Fonts fonts_;
};

}  // namespace window
