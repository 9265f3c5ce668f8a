/*
 * Reaches components of other kits by name at run time. The public functions find a component by
 * type name on the given object, then either set a float field through the registry or enable the
 * component. A missing component is skipped silently, while a missing or mismatched field is
 * logged.
 */
#include "play/kit_links.h"

#include "host/log.h"
#include "host/object.h"
#include "host/reflect.h"

namespace kit_links {
namespace {

host::Component* component_named(const host::GameObject& object, std::string_view type) {
    for (const auto& c : object.components()) {
        // A component being destroyed is passed over, so a live one of the same type further on
        // can still be found.
        if (!c->destroying() && c->type_name() == type) return c.get();
    }
    return nullptr;
}

void set_field(host::Component& c, std::string_view field, host::FieldValue value) {
    const host::ComponentType* info = host::Registry::instance().type_of(c);
    const host::FieldInfo* f = info ? info->field(field) : nullptr;
    if (!f || !f->set(c, value)) {
        host::log("a ", c.type_name(), " on \"", c.object().name(), "\" has no field ", field,
                  " of that kind");
    }
}

void set_float_field(const host::GameObject& holder, std::string_view type, std::string_view field,
                     float value) {
    if (host::Component* c = component_named(holder, type)) set_field(*c, field, {value});
}

}  // namespace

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
