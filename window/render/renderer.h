#pragma once
// Draws a SceneView with OpenGL 3.3 core: the sun's shadow map, the sky, the terrain, one
// instanced draw per shape, then the water (window/render/landscape.h), lit by the sun and the
// sky and faded into the sky by fog. Needs a current context for its whole life.

#include <array>
#include <string>

#include "window/render/landscape.h"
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
    int u_view_projection_ = -1;
    Landscape landscape_;

    void upload_instances(const SceneView& view);
    // One draw per shape of the instances uploaded, with whatever program is in use.
    void draw_instances(const SceneView& view);
};

}  // namespace window
