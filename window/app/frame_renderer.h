#pragma once
// One shown frame of the game: the 3D view, then the screens over it. The same code draws the
// window's frames and the screenshots, so a screenshot is what a player would see.

#include <functional>
#include <string>

#include "window/app/gl_window.h"
#include "window/render/renderer.h"
#include "window/render/scene_view.h"
#include "window/render/species_pictures.h"
#include "window/screens/screens.h"

namespace host {
class World;
}

namespace window {

class FrameRenderer {
public:
    // False with a one-line reason when the GL resources cannot be made.
    bool init(std::string& error) {
        show_species_pictures(&pictures_);
        return renderer_.init(error);
    }

    // Draws the world into the bound framebuffer of `width` x `height` pixels.
    void render(host::World& world, GlWindow& window, int width, int height,
                const ScreenPointer& pointer = {});

    // Drawn over the screens in the same ImGui frame (the player's help and settings), with the
    // frame's size in pixels.
    using Overlay = std::function<void(host::World& world, float width, float height)>;
    void set_overlay(Overlay overlay) { overlay_ = std::move(overlay); }

    const SceneView& view() const { return view_; }
    // Seconds of CPU the last frame's view building and screen layout took.
    double last_cpu_seconds() const { return cpu_seconds_; }

private:
    SceneView view_;
    Renderer renderer_;
    SpeciesPictures pictures_;
    Overlay overlay_;
    double cpu_seconds_ = 0;
};

}  // namespace window
