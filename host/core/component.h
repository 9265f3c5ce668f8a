#pragma once
// The base of every behaviour attached to a game object.
//
// Lifecycle, driven by the world:
// - on_create: once, the first time the object is active in the hierarchy
//   (for a scene's initial objects, after the whole scene is built and before
//   any start).
// - on_enable: each time the component becomes enabled on an active object.
// - on_start: once, before its first frame call, while enabled and active; a
//   component first enabled later starts then.
// - on_physics_step, on_frame, on_late_frame: every physics step / frame,
//   only while enabled and active and after its start.
// - on_disable: each time it stops being enabled on an active object (the
//   component disabled, the object or an ancestor deactivated, destruction,
//   scene unload). Never for a component that was never enabled.
// - on_destroy: once, when it is destroyed (if it was ever created).

#include <cstdint>
#include <functional>
#include <string_view>

#include "host/core/ref.h"
#include "host/core/routine.h"

namespace host {

class GameObject;
class Transform;
class Scene;
class World;
class Scheduler;
class Collider;
struct Collision;

class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject& object() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its enable has run.
    bool active_and_enabled() const { return live_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }

    // Starts a delayed routine on this component (see host/core/routine.h). A
    // routine cannot start on an inactive or destroyed object: that is logged
    // and the routine is dropped.
    void start_routine(Routine routine);
    // Runs `call` once after `seconds` of scaled game time, unless this
    // component is destroyed or the scene unloads first.
    void call_later(double seconds, std::function<void()> call);

    // The registered type name, or "" for an unregistered type.
    std::string_view type_name() const;

    // Contacts, delivered by the physics only to enabled components on active
    // objects. `other` is the other party's collider.
    virtual void on_trigger_enter(Collider& other) { (void)other; }
    virtual void on_trigger_exit(Collider& other) { (void)other; }
    virtual void on_collision(const Collision& collision) { (void)collision; }

protected:
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // The defaults drop the component from their pass the first time they
    // run, so only components that really use a pass pay for it.
    virtual void on_frame();
    virtual void on_late_frame();
    virtual void on_physics_step();

private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    friend class Scheduler;

public:
    // The small number of its class (host/core/kinds.h); 0 before it is attached.
    std::uint16_t kind() const { return kind_; }

private:
    enum Pass : int { kStartPass, kFramePass, kLatePass, kPhysicsPass, kPassCount };

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool uses_pass_[kPassCount] = {true, true, true, true};
    std::int32_t slot_[kPassCount] = {-1, -1, -1, -1};
    std::uint32_t first_task_ = UINT32_MAX;
    std::uint16_t kind_ = 0;  // the small number of its class (host/core/kinds.h), set on attach
};

}  // namespace host
