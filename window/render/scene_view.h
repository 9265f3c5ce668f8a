#pragma once
// What the 3D view shows this frame, worked out on the CPU from the world: the main camera's
// matrices, the sky and fog, and every look of every active object (scattered scenery and the
// kit's arrows included) as instances grouped by shape, ready for one instanced draw per shape.
// No GL here, so tests and benchmarks can check and time it without a context.
//
// The view keeps a little memory between frames (where each animal was, how far it has walked,
// each weapon's rounds) so walking legs swing with the distance covered and a shot flashes.
// Call `build` once per shown frame.

#include <array>
#include <unordered_map>
#include <vector>

#include "host/core/math.h"
#include "host/looks/look.h"
#include "window/render/meshes.h"

namespace host {
class World;
class GameObject;
class Component;
}  // namespace host

namespace window {

struct Instance {
    float color[4];
    float model[16];  // column-major, unit shape to world
    float normal[9];  // column-major, model's rotation over its scale
};

struct ViewSettings {
    glm::mat4 view{1};        // world to eye (GL convention: the eye looks down -z)
    glm::mat4 projection{1};  // eye to clip, from the camera's field of view and clips
    host::Vec3 eye{0};
    float near_clip = 0.3f;
    float far_clip = 1000;
    host::Color sky{0.55f, 0.75f, 0.95f, 1};
    float fog_start = 150;  // world units from the eye
    float fog_end = 600;
    host::Vec3 light_direction{-0.4f, -1.f, 0.3f};  // toward which the sunlight travels
    bool has_camera = false;
};

class SceneView {
public:
    // Works out the frame for a viewport of `aspect` (width over height).
    void build(host::World& world, float aspect);

    const ViewSettings& settings() const { return settings_; }
    const std::vector<Instance>& instances(host::Look::Shape shape) const {
        return by_shape_[shape];
    }
    std::size_t instance_count() const;
    // True while a shot's flash shows (a few frames after each round fired).
    bool flash() const { return flash_left_ > 0; }

    // The pixel (origin top left) a world point projects to in a `width` x `height` viewport;
    // false when it lies behind the eye or outside the clips.
    bool project(host::Vec3 world, float width, float height, host::Vec2& pixel) const;

private:
    struct Motion {
        host::Vec3 last{0};
        float walked = 0;  // world units covered, drives the leg swing
        float speed = 0;   // world units per second, smoothed
        int seen_frame = -1;
    };

    void add_object(host::GameObject& object, const glm::mat4& object_matrix);
    void add(host::Look::Shape shape, const glm::mat4& model, host::Color color);
    void add_scatters(host::World& world);
    void add_arrows(host::World& world);
    void watch_weapons(host::World& world);

    ViewSettings settings_;
    std::array<std::vector<Instance>, kShapeCount> by_shape_;
    std::unordered_map<const host::GameObject*, Motion> motion_;
    std::unordered_map<const host::Component*, int> rounds_;
    const void* scene_ = nullptr;  // the scene the memory above belongs to
    int frame_ = 0;
    double last_time_ = 0;
    float delta_ = 0;
    float flash_left_ = 0;  // seconds
};

// The sky colour a scene's sky setting names (the under-water sky is the water's colour).
host::Color sky_color(const std::string& sky);
bool under_water_sky(const std::string& sky);

}  // namespace window
