#include "play/kit_links.h"

#include <string>

#include "host/log.h"
#include "host/object.h"
#include "host/reflect.h"

namespace kit_links {
namespace {

host::Component* component_named(const host::GameObject& object, std::string_view type) {
    for (const auto& c : object.components()) {
        if (!c->destroying() && c->type_name() == type) return c.get();
    }
    return nullptr;
}

const host::FieldInfo* field_of(const host::Component& c, std::string_view field) {
    const host::ComponentType* info = host::Registry::instance().type_of(c);
    return info ? info->field(field) : nullptr;
}

void set_field(host::Component& c, std::string_view field, host::FieldValue value) {
    const host::FieldInfo* f = field_of(c, field);
    if (!f || !f->set(c, value)) {
        host::log("a ", c.type_name(), " on \"", c.object().name(), "\" has no field ", field,
                  " of that kind");
    }
}

void set_float_field(const host::GameObject& holder, std::string_view type,
                     std::string_view field, float value) {
    if (host::Component* c = component_named(holder, type)) set_field(*c, field, {value});
}

}  // namespace

void minimap_follow(host::Component* overlay, std::string_view key) {
    if (!overlay) return;
    const host::ComponentType* info = host::Registry::instance().type_of(*overlay);
    const host::OpInfo* op = info ? info->op(kMinimapFollowOp) : nullptr;
    if (!op) {
        host::log("the minimap overlay on \"", overlay->object().name(), "\" has no operation ",
                  kMinimapFollowOp);
        return;
    }
    host::invoke(*overlay, *op, host::Arg(std::string(key)));
}

host::Component* minimap_marker(const host::GameObject& object) {
    return component_named(object, kMinimapMarkerType);
}

void set_lower_look_limit(const host::GameObject& holder, float degrees) {
    set_float_field(holder, kLookType, kLookLowerLimit, degrees);
}

void set_upper_look_limit(const host::GameObject& holder, float degrees) {
    set_float_field(holder, kLookType, kLookUpperLimit, degrees);
}

void enable_follow_camera(const host::GameObject& rig) {
    if (host::Component* camera = component_named(rig, kFollowCameraType)) {
        camera->set_enabled(true);
    }
}

}  // namespace kit_links

namespace kit_links {

host::Component* nav_agent(const host::GameObject& object) {
    return component_named(object, kNavAgentType);
}

void set_nav_destination(host::Component& agent, host::Vec3 point) {
    set_field(agent, kNavDestination, {point});
}

void set_nav_auto_braking(host::Component& agent, bool on) {
    set_field(agent, kNavAutoBraking, {on});
}

float nav_remaining_distance(const host::Component& agent) {
    const host::FieldInfo* f = field_of(agent, kNavRemainingDistance);
    if (!f) return 0;
    const host::FieldValue value = f->get(agent);
    const float* distance = std::get_if<float>(&value.value);
    return distance ? *distance : 0;
}

}  // namespace kit_links
