#pragma once
// Screenshots: a hidden window's GL context that draws any world into a framebuffer of the size
// asked for and hands back the pixels. `hunt shot` and the window tests use it.

#include <memory>
#include <string>
#include <vector>

#include "window/app/frame_renderer.h"
#include "window/app/gl_window.h"

namespace host {
class World;
}

namespace window {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // rows top first
    // The pixel's channels; (x, y) from the top left.
    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

class Shooter {
public:
    // Null with a one-line reason when there is no display or no GL 3.3 context.
    static std::unique_ptr<Shooter> open(std::string& error);

    // Draws the world as it stands (no frame is run). Empty on a framebuffer failure, with the
    // reason in `error`.
    Picture shoot(host::World& world, int width, int height, std::string& error);
    // Drawn over the screens of every picture (see FrameRenderer::set_overlay); empty: none.
    void set_overlay(FrameRenderer::Overlay overlay) { frame_.set_overlay(std::move(overlay)); }
    // The view of the last picture, for projecting world points onto it.
    const SceneView& view() const { return frame_.view(); }

private:
    std::unique_ptr<GlWindow> window_;
    FrameRenderer frame_;
};

}  // namespace window
