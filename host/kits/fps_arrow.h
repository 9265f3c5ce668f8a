#pragma once
// An arrow in flight: it falls under gravity, and each physics step it
// looks along the stretch it is about to cover. The first collider there
// stops it: the arrow sticks at the hit point, rides along with what it hit,
// and tells the game once (see fps_shots.h). A stuck or lost arrow removes
// itself after `lifetime` seconds.

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {
class GameObject;
class Scene;
}  // namespace host

namespace host::fps {

inline constexpr const char* kArrowName = "Arrow";

class Arrow : public Component {
public:
    Vec3 velocity{0};         // world units per second
    float gravity = 9.81f;    // world units per second squared, downward
    float lifetime = 10;      // seconds of scaled game time before the arrow is removed
    Ref<GameObject> shooter;  // never hit by its own arrow

    bool stuck() const { return stuck_; }
    GameObject* stuck_in() const { return stuck_in_.get(); }

protected:
    void on_start() override;
    void on_physics_step() override;

private:
    bool stuck_ = false;
    Ref<GameObject> stuck_in_;
};

// Makes an arrow object at `origin` flying with `velocity`.
Arrow& launch_arrow(Scene& scene, Vec3 origin, Vec3 velocity, GameObject* shooter);

}  // namespace host::fps
