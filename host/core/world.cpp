/*
 * Runs the game one frame at a time and swaps scenes between frames. Each step advances the
 * clocks, then drives the scene's passes, the systems and the scheduler in a fixed order. Requests
 * made on the way, to destroy something or load a scene, are only recorded and are carried out
 * once those passes are over. A scene change builds the new scene completely before the old one is
 * touched, so a failed build leaves the old one in place.
 */
#include "host/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/core/check.h"
#include "host/core/feed.h"
#include "host/core/log.h"
#include "host/store/prefs.h"

namespace host {
namespace {

// The world constructed last; each world remembers the one before it in previous_, so nested
// worlds must be destroyed in reverse order.
World* g_current = nullptr;

// A function-local static, so the list exists even when a registration in another source file runs
// first during static initialisation.
std::vector<std::pair<const std::type_info*, SystemFactory>>& system_factories() {
    static std::vector<std::pair<const std::type_info*, SystemFactory>> list;
    return list;
}

}  // namespace

SystemRegistration::SystemRegistration(const std::type_info& type, SystemFactory factory) {
    system_factories().emplace_back(&type, std::move(factory));
}

// g_current is set before the scene and the systems are made, so their code can already call
// World::current(). The first scene awakens before any system exists.
World::World(WorldConfig config) : config_(config), random_(config.seed) {
    time_.fixed_delta = config.physics_step;
    previous_ = g_current;
    g_current = this;
    scene_ = std::make_unique<Scene>(*this, "");
    scene_->awaken();
    for (auto& [type, factory] : system_factories()) {
        systems_.push_back(factory(*this));
        systems_by_type_.emplace_back(type, systems_.back().get());
    }
}

// Systems outlive the scene, and g_current is restored last, so teardown code can still reach
// both. The scheduler is cleared again after the scene because teardown may have scheduled more.
World::~World() {
    for (auto& system : systems_) system->scene_unloading();
    scheduler_.clear();
    scene_.reset();
    scheduler_.clear();
    systems_by_type_.clear();
    systems_.clear();
    g_current = previous_;
}

World& World::current() {
    if (!g_current) {
        std::fputs("hunt: no world is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool World::exists() { return g_current != nullptr; }

void World::set_time_scale(float scale) { time_.time_scale = std::max(0.f, scale); }

int World::random_range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: (0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max_exclusive - 1)(random_);
}

float World::random_range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

Prefs& World::prefs() {
    if (prefs_) return *prefs_;
    if (!memory_prefs_) memory_prefs_ = std::make_unique<MemoryPrefs>();
    return *memory_prefs_;
}

Prefs& prefs() { return World::current().prefs(); }

void World::step() { step(config_.frame_time); }

void World::step_frames(int count) {
    for (int i = 0; i < count; ++i) step();
}

void World::step(float unscaled_delta) {
    HUNT_ASSERT(!in_frame_,
                "World::step from inside a frame would run a frame within a frame; let the "
                "running frame end");
    in_frame_ = true;
    set_frame_running(true);
    ++time_.frame;
    time_.unscaled_delta = unscaled_delta;
    time_.unscaled_time += unscaled_delta;
    time_.delta = unscaled_delta * time_.time_scale;
    time_.time += time_.delta;
    // Moves a fifth of the way to the new delta: from 0.010 with a delta of 0.020 it becomes
    // 0.012. The first frame has nothing to blend with.
    time_.smooth_delta = time_.frame == 1
                             ? time_.delta
                             : time_.smooth_delta + (time_.delta - time_.smooth_delta) * 0.2f;
    input_.begin_frame();

    // The reference holds for the whole frame because scene changes wait until in_frame_ is false.
    Scene& scene = *scene_;
    scene.run_starts();

    // Carries unspent time between frames: with a step of 0.02 and frames of 1/60 s, six frames
    // run five steps, the first frame none. The small tolerance lets a sum that rounding left just
    // short still count.
    physics_accumulator_ += time_.delta;
    // Bounded so a long hitch cannot spiral; the remainder is dropped.
    for (int steps = 0; physics_accumulator_ >= time_.fixed_delta - 1e-9 && steps < 8; ++steps) {
        scene.run_pass(Component::kPhysicsPass);
        for (auto& system : systems_) system->physics_step(time_.fixed_delta);
        physics_accumulator_ -= time_.fixed_delta;
    }
    // A 0.5 s frame runs eight steps (0.16 s) and drops the other 0.34 s.
    if (physics_accumulator_ >= time_.fixed_delta) physics_accumulator_ = 0;

    scene.run_pass(Component::kFramePass);
    scene.run_pass(Component::kLatePass);
    for (auto& system : systems_) system->simulate(time_.delta);
    // Runs before apply_destroys, so a delayed destroy falling due now takes effect in this frame.
    scheduler_.run_due(time_.time, time_.frame, time_.delta);
    apply_destroys();
    in_frame_ = false;
    set_frame_running(false);

    if (!pending_scene_.empty()) {
        // Emptied before loading, so a load_scene made while the new scene awakens is accepted and
        // happens after the next step.
        const std::string name = std::exchange(pending_scene_, {});
        load_scene_now(name);
    }
}

void World::register_scene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

// Scenes registered in code win over the scene source; an empty function means the name is
// unknown.
SceneBuilder World::find_builder(std::string_view name) const {
    if (auto it = builders_.find(name); it != builders_.end()) return it->second;
    if (scene_source_) return scene_source_(name);
    return {};
}

bool World::has_scene(std::string_view name) const { return static_cast<bool>(find_builder(name)); }

void World::load_scene(std::string_view name) {
    if (!pending_scene_.empty()) return;  // the first request of a frame wins
    if (!has_scene(name)) {
        log("scene \"", name, "\" does not exist; staying in \"", scene_->name(), "\"");
        return;
    }
    pending_scene_ = std::string(name);
}

bool World::load_scene_now(std::string_view name) {
    HUNT_ASSERT(!in_frame_,
                "World::load_scene_now during a frame would tear the scene down under the "
                "running pass; use load_scene, which loads at the end of the frame");
    SceneBuilder builder = find_builder(name);
    if (!builder) {
        last_load_error_ = "scene \"" + std::string(name) + "\" does not exist";
        log(last_load_error_, "; staying in \"", scene_->name(), "\"");
        return false;
    }
    switch_scene(std::string(name), builder);
    return last_load_error_.empty();
}

void World::switch_scene(const std::string& name, SceneBuilder& builder) {
    last_load_error_.clear();
    auto next = std::make_unique<Scene>(*this, name);
    std::string error;
    if (!builder(*next, error)) {
        last_load_error_ = error.empty() ? "scene \"" + name + "\" could not be built" : error;
        log(last_load_error_, "; staying in \"", scene_->name(), "\"");
        return;
    }
    // The old scene goes while scene_ still points to it, and the queued destroys, which refer to
    // its objects, go with it. The new scene awakens only once it is current and the scheduler is
    // empty, so what it schedules survives.
    for (auto& system : systems_) system->scene_unloading();
    scheduler_.clear();
    scene_->tear_down();
    scheduler_.clear();
    destroy_objects_.clear();
    destroy_components_.clear();
    scene_ = std::move(next);
    scene_->awaken();
}

void World::destroy(GameObject& object, double delay) {
    if (object.destroying_) {
        log("\"", object.name(), "\" is already being destroyed");
        return;
    }
    // The object is not marked yet, so an immediate destroy can still overtake this one; the Ref
    // then yields null or the flag is set, and the call does nothing.
    if (delay > 0) {
        Ref<GameObject> ref(object);
        scheduler_.call_later(
            nullptr, delay,
            [this, ref] {
                if (GameObject* o = ref.get(); o && !o->destroying_) destroy(*o);
            },
            time_.time, time_.frame);
        return;
    }
    object.destroying_ = true;
    object.scene().structure_changed();
    destroy_objects_.emplace_back(object);
}

void World::destroy(Component& component) {
    if (component.destroying_) {
        log("a ", component.type_name(), " on \"", component.object().name(),
            "\" is already being destroyed");
        return;
    }
    component.destroying_ = true;
    component.object().scene().structure_changed();
    destroy_components_.emplace_back(component);
}

// Each round takes the lists out before walking them, since callbacks may append to the members.
// Refs whose target is already gone are skipped. Whatever remains after 64 rounds stays queued for
// the next frame.
void World::apply_destroys() {
    // Destruction callbacks may destroy more; bounded against a runaway chain.
    for (int round = 0; round < 64; ++round) {
        if (destroy_objects_.empty() && destroy_components_.empty()) return;
        auto components = std::exchange(destroy_components_, {});
        for (auto& ref : components) {
            if (Component* c = ref.get()) scene_->destroy_now(*c);
        }
        auto objects = std::exchange(destroy_objects_, {});
        for (auto& ref : objects) {
            if (GameObject* o = ref.get()) scene_->destroy_now(*o);
        }
    }
}

}  // namespace host
