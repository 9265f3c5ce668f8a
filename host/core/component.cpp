/*
 * Passes a component's requests on to its scene and to the world's scheduler. Changes of the
 * enabled flag reach the scene only when they can take effect at once, and the default pass
 * methods take the component off the scene's lists.
 */
#include "host/core/component.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"

namespace host {

Transform& Component::transform() const { return object_->transform(); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene& scene = object_->scene();
    // In these cases only the flag is kept and no enable or disable runs here.
    if (!scene.awake() || !object_->active_in_hierarchy() || destroying_) return;
    // Testing the live flag keeps a component from going live or dead twice.
    if (enabled && !live_) scene.go_live(*this);
    if (!enabled && live_) scene.go_dead(*this);
}

void Component::start_routine(Routine routine) {
    if (destroying_ || object_->destroying_ || !object_->active_in_hierarchy()) {
        log("routine not started: ", type_name().empty() ? "component" : type_name(), " on \"",
            object_->name(), "\" is ",
            destroying_ || object_->destroying_ ? "destroyed" : "inactive");
        return;  // the routine's frame is freed with `routine`
    }
    World& world = object_->scene().world();
    world.scheduler().start(*this, std::move(routine), world.time().time, world.time().frame);
}

void Component::call_later(double seconds, std::function<void()> call) {
    if (destroying_) return;
    World& world = object_->scene().world();
    world.scheduler().call_later(this, seconds, std::move(call), world.time().time,
                                 world.time().frame);
}

std::string_view Component::type_name() const {
    const ComponentType* type = Registry::instance().type_of(*this);
    return type ? std::string_view(type->name) : std::string_view();
}

// An override that calls this base version would drop itself from the pass too.
void Component::on_frame() {
    uses_pass_[kFramePass] = false;
    object_->scene().list_remove(*this, kFramePass);
}

void Component::on_late_frame() {
    uses_pass_[kLatePass] = false;
    object_->scene().list_remove(*this, kLatePass);
}

void Component::on_physics_step() {
    uses_pass_[kPhysicsPass] = false;
    object_->scene().list_remove(*this, kPhysicsPass);
}

}  // namespace host
