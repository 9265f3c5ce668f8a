#pragma once
// The world runs frames of the current scene and owns everything that
// outlives a scene: time, the routine clock, input, the random generator and
// the preference store.
//
// One frame (step):
//   1. time advances (scaled by the time scale), input edges are taken
//   2. start pass, repeated until no component is waiting to start
//   3. physics steps at the fixed step for the scaled time that passed
//   4. frame calls, then late calls
//   5. host systems simulate (agents, movers, sound and clip time)
//   6. routines and delayed calls that are due
//   7. deferred destruction
//   8. a scene load asked for during the frame happens (the first one wins)

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "host/core/input.h"
#include "host/core/scene.h"
#include "host/core/scheduler.h"

namespace host {

class Prefs;

struct Time {
    double time = 0;            // scaled game time since the world began, seconds
    double unscaled_time = 0;   // seconds
    float delta = 0;            // scaled duration of this frame, seconds
    float unscaled_delta = 0;   // seconds
    float smooth_delta = 0;     // scaled, smoothed over recent frames, seconds
    float time_scale = 1;       // >= 0; 0 pauses game time
    float fixed_delta = 0.02f;  // physics step, seconds of scaled time
    std::uint64_t frame = 0;    // frames run so far
};

// A host service that takes part in every frame (physics, navigation, ...).
class System {
public:
    virtual ~System() = default;
    virtual void physics_step(float step) { (void)step; }
    virtual void simulate(float delta) { (void)delta; }
    virtual void scene_unloading() {}
};

// Builds a scene's content; returns false with a message when it cannot.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
// Finds a builder for a scene name not registered in code (scene files).
using SceneSource = std::function<SceneBuilder(std::string_view name)>;

struct WorldConfig {
    float frame_time = 1.f / 60.f;  // seconds per frame when stepping at a fixed rate
    float physics_step = 0.02f;     // seconds
    unsigned seed = 1;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frames are running; there is one at a time.
    static World& current();
    static bool exists();

    Scene& scene() { return *scene_; }
    const Time& time() const { return time_; }
    void set_time_scale(float scale);
    float frame_time() const { return config_.frame_time; }
    void set_frame_time(float seconds) { config_.frame_time = seconds; }

    // Runs one frame of the fixed frame time, or of `unscaled_delta` seconds;
    // never from inside a frame.
    void step();
    void step(float unscaled_delta);
    void step_frames(int count);
    bool in_frame() const { return in_frame_; }

    // Scenes by name.
    void register_scene(std::string name, SceneBuilder builder);
    void set_scene_source(SceneSource source) { scene_source_ = std::move(source); }
    bool has_scene(std::string_view name) const;
    // Asks for a scene; it replaces the current one at the end of the frame.
    // The first request in a frame wins; an unknown name is logged and ignored.
    void load_scene(std::string_view name);
    // Replaces the scene at once; only between frames. False (and logged)
    // when the scene is unknown or fails to build; the old scene then stays.
    bool load_scene_now(std::string_view name);
    const std::string& pending_scene() const { return pending_scene_; }
    std::string last_load_error() const { return last_load_error_; }

    // Destruction happens at the end of the frame, or after `delay` seconds
    // of scaled game time. Asking twice is harmless.
    void destroy(GameObject& object, double delay = 0);
    void destroy(Component& component);

    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    std::mt19937& random() { return random_; }
    // A uniform integer in [min, max_exclusive); min when the range is empty.
    int random_range(int min, int max_exclusive);
    float random_range(float min, float max);
    void reseed(unsigned seed) { random_.seed(seed); }

    // The attached store, or a store in memory when none is attached.
    Prefs& prefs();
    void set_prefs(Prefs* prefs) { prefs_ = prefs; }

    // Asked for on hot paths (every agent, every frame): a scan of a handful
    // of entries by type identity, with the full type comparison only as a
    // fallback.
    template <class T>
    T* system() const {
        const std::type_info& type = typeid(T);
        for (const auto& [known, system] : systems_by_type_) {
            if (known == &type) return static_cast<T*>(system);
        }
        for (const auto& [known, system] : systems_by_type_) {
            if (*known == type) return static_cast<T*>(system);
        }
        return nullptr;
    }

private:
    friend class Scene;
    friend class Component;

    void switch_scene(const std::string& name, SceneBuilder& builder);
    SceneBuilder find_builder(std::string_view name) const;
    void apply_destroys();

    WorldConfig config_;
    Time time_;
    Scheduler scheduler_;
    Input input_;
    std::mt19937 random_;
    Prefs* prefs_ = nullptr;
    std::unique_ptr<Prefs> memory_prefs_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    SceneSource scene_source_;
    std::string pending_scene_;
    std::string last_load_error_;
    std::vector<Ref<GameObject>> destroy_objects_;
    std::vector<Ref<Component>> destroy_components_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::pair<const std::type_info*, System*>> systems_by_type_;
    double physics_accumulator_ = 0;
    bool in_frame_ = false;
    World* previous_ = nullptr;
};

// Every world creates one instance of each registered system.
using SystemFactory = std::function<std::unique_ptr<System>(World&)>;
struct SystemRegistration {
    SystemRegistration(const std::type_info& type, SystemFactory factory);
};
template <class T>
struct RegisterSystem {
    RegisterSystem() {
        SystemRegistration(typeid(T), [](World& w) { return std::make_unique<T>(w); });
    }
};

// Shorthands for game code.
inline World& world() { return World::current(); }
inline const Time& time() { return World::current().time(); }
inline Scene& scene() { return World::current().scene(); }
inline Input& input() { return World::current().input(); }
Prefs& prefs();

}  // namespace host
