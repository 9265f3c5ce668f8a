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
#include "host/looks/figure_pose.h"
#include "host/looks/look.h"
#include "window/render/meshes.h"

namespace host {
class Terrain;
class Water;
class Figure;
class StateMachine;
class Scatter;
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
    host::Vec3 light_direction{-0.55f, -0.75f, 0.4f};  // toward which the sunlight travels
    bool has_camera = false;
    // Light and weather from the scene's Daylight (window/render/landscape_view.cpp): the sky is
    // `zenith` overhead fading to `sky` at the horizon, the fog's colour.
    host::Color zenith{0.3f, 0.5f, 0.85f, 1};
    host::Vec3 sun_color{1, 0.95f, 0.85f};
    host::Vec3 ambient{0.55f, 0.6f, 0.7f};  // the sky's light on the shadow side
    float clouds = 0.35f;
    float haze = 0.3f;
    bool under_water = false;
    bool plain_sky = false;  // a scene that names no sky (a model's studio): the clear colour alone
    float surface = 0;       // under water: the height of the surface above
    float time = 0;          // seconds of the world's clock, for waves and wind
};

class SceneView {
public:
    // Works out the frame for a viewport of `aspect` (width over height).
    void build(host::World& world, float aspect);

    // Only the figure, at rest, seen from its right side filling the view, against a plain
    // backdrop: the species' picture (species_pictures.h).
    void build_portrait(const host::Figure& figure, float aspect);

    const ViewSettings& settings() const { return settings_; }
    const std::vector<Instance>& instances(host::Look::Shape shape) const {
        return by_shape_[shape];
    }
    std::size_t instance_count() const;
    // What the one walk over the scene found for the screens: roots that are screens (a canvas,
    // or a dialogue of widgets with nothing of the world under it), canvases placed in the world
    // (health bars over animals), pictures hung in the world (the marker over a target), and
    // the minimaps; active ones only, in scene order.
    const std::vector<host::GameObject*>& screen_roots() const { return screen_roots_; }
    const std::vector<host::GameObject*>& world_canvases() const { return world_canvases_; }
    const std::vector<host::Component*>& world_pictures() const { return world_pictures_; }
    const std::vector<host::Component*>& minimaps() const { return minimaps_; }
    const std::vector<host::Component*>& flat_looks() const { return flat_looks_; }
    const std::vector<host::Component*>& map_markers() const { return map_markers_; }

    // The terrains and water surfaces to draw, active ones in scene order.
    const std::vector<const host::Terrain*>& terrains() const { return terrains_; }
    const std::vector<const host::Water*>& waters() const { return waters_; }

    // Instances left out this frame because they lay wholly outside the view.
    std::size_t culled_count() const { return culled_; }
    // True while a shot's flash shows (a few frames after each round fired).
    bool flash() const { return flash_left_ > 0; }
    // Where the last shot's flash shows, in the world.
    host::Vec3 flash_point() const { return flash_point_; }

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

    // What one object carries that the view draws or hands to the screens.
    struct Found {
        const host::Figure* figure = nullptr;
        bool canvas = false;
        bool image = false;
    };
    // Walks an active object and its active children, gathering its looks and what the screens
    // need; `under_canvas` is set below a canvas placed in the world (its widgets follow it).
    void add_object(host::GameObject& object, const glm::mat4& object_matrix, bool under_canvas);
    enum class Seen : unsigned char {
        unknown,
        look,
        figure,
        scatter,
        arrow,
        weapon,
        canvas,
        minimap,
        marker,
        image,
        widget,
        other
    };
    Seen seen(const host::Component& component);
    // Files the object's components: looks into looks_scratch_, the rest into the lists the
    // screens and the later passes read.
    Found gather(host::GameObject& object, bool under_canvas);
    // One test for the whole object before any of its parts: most of a herd is out of view.
    bool looks_out_of_view(const glm::mat4& matrix) const;
    // The looks of one object, moved as its walk says (an animal's state shows on its figure).
    void add_looks(host::GameObject& object, const glm::mat4& matrix);
    // A figure posed from what its animal does (figure_view.cpp).
    void add_figure(const host::Figure& figure, host::GameObject& object, const glm::mat4& matrix);
    void add(host::Look::Shape shape, const glm::mat4& model, host::Color color);
    void add_instance(host::Look::Shape shape, const Instance& instance);
    // In view and worth drawing: not culled, not a speck, not wholly in the fog, and not a
    // closed shape round the eye (a rider in the helicopter's cabin), which seen from within
    // would fill the view with its inside.
    bool visible(host::Look::Shape shape, const float* model) const;
    // The eye is inside the shape; `model` is near enough for the exact test.
    bool holds_eye(host::Look::Shape shape, const float* model) const;
    bool sphere_visible(host::Vec3 centre, float radius) const;
    void add_scatters();
    // The day's light, the terrains and the water of the scene (landscape_view.cpp).
    void gather_landscape(host::World& world);
    // How far a scattered piece at (x, z) is raised to stand on a terrain.
    float ground_lift(float x, float z) const;
    std::vector<Instance> scatter_instances(const host::Scatter& scatter, const glm::mat4& base);
    void add_arrows();
    void watch_weapons();

    // What the view follows of each figure between frames.
    struct FigureMemory {
        host::Vec3 last{0};
        float speed = 0;                                  // metres a second, smoothed
        float phase = 0;                                  // the gait's cycle
        float hit_at = -1, dead_at = -1, attack_at = -1;  // game time, seconds; -1: not so
        bool was_hit = false;
        float seed = -1;  // 0 to 1 once seen
        std::size_t triggers_read = 0;
        int seen_frame = -1;
    };
    // What a figure's data gives once: its coat and how far it reaches from its object.
    struct FigureShape {
        std::vector<host::CoatMark> marks;
        std::vector<host::PartPose> rest;  // standing still, alive
        float reach = 0;
        std::size_t joints = 0;
    };
    const FigureShape& figure_shape(const host::Figure& figure);
    void follow(FigureMemory& memory, const host::Figure& figure, host::GameObject& object,
                host::Vec3 where, host::FigureMotion& motion);

    std::array<Seen, 1024> kinds_{};  // by component kind (host/core/kinds.h)
    ViewSettings settings_;
    std::array<std::vector<Instance>, kShapeCount> by_shape_;
    std::unordered_map<const host::GameObject*, FigureMemory> figure_memory_;
    std::unordered_map<const host::Figure*, FigureShape> figure_shapes_;
    std::vector<host::PartPose> poses_scratch_;
    std::unordered_map<const host::GameObject*, Motion> motion_;
    std::unordered_map<const host::Component*, int> rounds_;
    // Scenery does not move: each scatter's pieces are worked out once, and again only when its
    // fields or its object's placement change.
    struct ScatterCache {
        std::vector<float> signature;
        std::vector<Instance> instances;
    };
    std::unordered_map<const host::Component*, ScatterCache> scatters_;
    std::vector<const host::Terrain*> terrains_;
    float sway_alpha_ = 1;  // the alpha add() gives: 1 - the sway of the scatter being laid out
    std::vector<const host::Water*> waters_;
    std::array<glm::vec4, 6> frustum_{};  // planes of the view, inside: dot >= 0
    std::size_t culled_ = 0;
    // Found by this frame's walk.
    std::vector<const host::Look*> looks_scratch_;
    std::vector<host::Component*> scatters_found_, arrows_found_, weapons_found_;
    std::vector<host::GameObject*> screen_roots_, world_canvases_;
    std::vector<host::Component*> world_pictures_, minimaps_, flat_looks_, map_markers_;
    bool root_has_world_ = false;    // the root being walked holds looks or world canvases
    bool root_has_widgets_ = false;  // ... or widgets
    float pixels_per_unit_ = 0;      // a unit at distance 1 across this many reference pixels
    bool culling_ = false;
    const void* scene_ = nullptr;  // the scene the memory above belongs to
    int frame_ = 0;
    double last_time_ = 0;
    float delta_ = 0;
    float flash_left_ = 0;  // seconds
    host::Vec3 flash_point_{0};
};

// The sky colour a scene's sky setting names (the under-water sky is the water's colour).
host::Color sky_color(const std::string& sky);
bool under_water_sky(const std::string& sky);

}  // namespace window
