#pragma once
// The land and the light around the looks: the sky (a gradient, the sun's disc, drifting clouds;
// under water the lit surface above), the terrains' ground, the water surfaces, the sun's
// shadow map; under water the light shafts are in the fog's colour. The Renderer calls it around
// its instanced draws; the shading every lit surface shares (sun and shadow, sky light, fog by
// distance and height, caustics under water) is kShadingGlsl, which the renderer's shader includes
// too.

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "window/render/scene_view.h"

namespace host {
class Terrain;
}

namespace window {

// GLSL declaring the shared uniforms and `vec3 shade(vec3 base, vec3 n, vec3 world)` and
// `vec3 sway(vec3 world, float local_height, float amount)`.
extern const char* const kShadingGlsl;
// GLSL for a vertex shader: `vec3 sway(vec3 world, float local_height, float amount)`.
const char* landscape_sway_glsl();

class Landscape {
public:
    static constexpr int kShadowSize = 1024;

    bool init(std::string& error);
    ~Landscape();

    // Works out this frame's light view and the terrain chunks in view.
    void prepare(const SceneView& view);
    // Renders the shadow map: binds its target and the depth program (whose instance layout is
    // the renderer's); the caller draws its instances between begin_shadow() and end_shadow().
    void begin_shadow(const SceneView& view);
    unsigned depth_program() const { return depth_program_; }
    void end_shadow(int width, int height);
    // The shared uniforms of kShadingGlsl, for a program in use.
    void set_shading(unsigned program, const SceneView& view) const;
    // After the opaque draws: the sky where nothing covers it.
    void draw_sky(const SceneView& view);
    void draw_terrain(const SceneView& view);
    // After everything opaque: water with blending.
    void draw_water(const SceneView& view);

    const glm::mat4& light_matrix() const { return light_matrix_; }
    int terrain_chunks_drawn() const { return chunks_drawn_; }

private:
    struct Chunk {
        glm::vec3 low{0}, high{0};
        unsigned first = 0, count = 0;  // indices
    };
    struct TerrainMesh {
        unsigned vertex_array = 0, vertex_buffer = 0, index_buffer = 0;
        std::vector<Chunk> chunks;
        std::vector<float> signature;
    };
    TerrainMesh& mesh_for(const host::Terrain& terrain);
    void draw_chunks(const TerrainMesh& mesh, const glm::mat4& view_projection, glm::vec3 eye,
                     float reach);

    unsigned sky_program_ = 0, terrain_program_ = 0, water_program_ = 0;
    unsigned depth_program_ = 0;
    unsigned empty_array_ = 0, water_array_ = 0, water_buffer_ = 0;
    unsigned shadow_fbo_ = 0, shadow_texture_ = 0, cloud_texture_ = 0;
    unsigned drawn_into_ = 0;  // the framebuffer bound when the frame began
    glm::mat4 light_matrix_{1};
    std::unordered_map<const host::Terrain*, TerrainMesh> terrains_;
    int chunks_drawn_ = 0;
};

}  // namespace window
