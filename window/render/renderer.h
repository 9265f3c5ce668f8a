#pragma once
// Draws a SceneView with OpenGL 3.3 core: the sky as the clear colour, then one instanced draw
// per shape, lit by one directional light and faded into the sky by distance fog. Needs a
// current context for its whole life.

#include <array>
#include <string>

#include "window/render/meshes.h"
#include "window/render/scene_view.h"

namespace window {

class Renderer {
public:
    // False with a one-line reason when the shaders do not build.
    bool init(std::string& error);
    ~Renderer();

    // Draws into the bound framebuffer's `width` x `height` viewport, clearing it first.
    void draw(const SceneView& view, int width, int height);

private:
    unsigned program_ = 0;
    std::array<unsigned, kShapeCount> vertex_arrays_{};
    std::array<unsigned, kShapeCount> vertex_buffers_{};
    std::array<unsigned, kShapeCount> instance_buffers_{};
    std::array<unsigned, kShapeCount> index_buffers_{};
    std::array<int, kShapeCount> index_counts_{};
    std::array<std::size_t, kShapeCount> instance_capacity_{};
    int u_view_projection_ = -1, u_eye_ = -1, u_light_ = -1, u_sky_ = -1, u_fog_ = -1;
};

}  // namespace window
