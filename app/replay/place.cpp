/*
 * Turns a component into a path of child indexes from a scene root down, with its index on the
 * object and the object's name, and walks such a path back to a component. The indexes do the
 * finding; the name only confirms that the same object still sits there. place_text serves the
 * error messages.
 */
#include "app/replay/place.h"

#include <algorithm>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/scene.h"

namespace app::replay {
namespace {

// An item that is not in the list gives the list's size, an index no entry has.
template <class List, class Item>
std::uint32_t index_in(const List& list, const Item* item) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [item](const auto& owned) { return owned.get() == item; });
    return static_cast<std::uint32_t>(it - list.begin());
}

}  // namespace

Place place_of(const host::Component& component) {
    Place place;
    const host::GameObject& object = component.object();
    place.name = object.name();
    place.component = index_in(object.components(), &component);
    // The climb collects indexes from the object up to its root: the third child of the second
    // root gives 2, 1, which the reversal turns into 1, 2.
    for (const host::GameObject* o = &object; o; o = o->parent()) {
        place.path.push_back(o->parent() ? index_in(o->parent()->children(), o)
                                         : index_in(o->scene().roots(), o));
    }
    std::reverse(place.path.begin(), place.path.end());
    return place;
}

host::Component* find_place(const host::Scene& scene, const Place& place, std::string& error) {
    const host::GameObject* object = nullptr;
    for (std::uint32_t index : place.path) {
        // With no object chosen yet, the first index picks among the scene's roots.
        const auto& list = object ? object->children() : scene.roots();
        if (index >= list.size()) {
            error = "the scene \"" + scene.name() + "\" has no object at " + place_text(place);
            return nullptr;
        }
        object = list[index].get();
    }
    // An empty path leaves the object null, so it is refused here as well.
    if (!object || object->name() != place.name) {
        error = "the scene \"" + scene.name() + "\" has " +
                (object ? "\"" + object->path() + "\"" : std::string("nothing")) + " where " +
                place_text(place) + " was";
        return nullptr;
    }
    if (place.component >= object->components().size()) {
        error = "\"" + object->path() + "\" has no component " + std::to_string(place.component);
        return nullptr;
    }
    return object->components()[place.component].get();
}

std::string place_text(const Place& place) {
    std::string path;
    for (std::uint32_t i : place.path) path += (path.empty() ? "" : "/") + std::to_string(i);
    return "\"" + place.name + "\" (object " + path + ", component " +
           std::to_string(place.component) + ")";
}

}  // namespace app::replay
