/*
 * Keeps the caller's list of animals current: entries whose object is gone are dropped, then a
 * scene walk appends tagged objects that carry the health component, reading its fields by name
 * through reflection.
 */
#include "window/sound/animals_seen.h"

#include <algorithm>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/ui/ui.h"
#include "window/controls/scene_walk.h"

namespace window {
namespace {

constexpr const char* kAnimalTag = "Flesh";
constexpr const char* kHealthType = "Health_Bar_Decreas";

}  // namespace

void find_animals(const host::Scene& scene, std::vector<SeenAnimal>& known) {
    // Done before the type lookup, so dead entries go even when the function returns early.
    std::erase_if(known, [](const SeenAnimal& a) { return !a.object.get(); });
    const host::ComponentType* type = host::Registry::instance().find(kHealthType);
    if (!type || !type->is_instance) return;
    const host::FieldInfo* name_field = type->field("ObjectName");
    const host::FieldInfo* bar_field = type->field("slider_bar");
    window::walk_scene(scene, [&](host::GameObject& o) {
        if (o.tag() != kAnimalTag) return true;
        for (const auto& c : o.components()) {
            if (!type->is_instance(*c)) continue;
            // A known animal keeps its entry as first recorded; later changes to its name or bar
            // field are not picked up.
            if (std::any_of(known.begin(), known.end(),
                            [&](const SeenAnimal& a) { return a.object.get() == &o; }))
                return true;
            SeenAnimal a;
            a.object = &o;
            // Fallback: object "Deer(Clone)" with ObjectName "Deer" is listed as "Deer", but with
            // an empty ObjectName as "Deer(Clone)".
            a.species = o.name();
            if (name_field) {
                const host::FieldValue v = name_field->get(*c);
                if (const auto* s = std::get_if<std::string>(&v.value); s && !s->empty())
                    a.species = *s;
            }
            if (bar_field) {
                const host::FieldValue v = bar_field->get(*c);
                // Null when the field holds no slider, so health needs a check before use.
                if (const auto* b = std::get_if<host::Component*>(&v.value))
                    a.health = dynamic_cast<host::Slider*>(*b);
            }
            known.push_back(std::move(a));
            return true;
        }
        return true;
    });
}

}  // namespace window
