#pragma once
// The scene flow as a designer rule: a component that loads scenes by name
// (a button's operation, a timer) works only when those scenes have a file
// beside the scene that holds it. `hunt check` reports every one missing at
// the component that would load it, instead of a button that later does
// nothing but log.

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/core/reflect.h"
#include "host/scene/scene_files.h"

namespace scene_flow {

template <class T>
void require_scenes(const host::SceneRuleContext& c,
                    std::initializer_list<std::string_view> scenes) {
    const host::ComponentType* type = host::Registry::instance().find(typeid(T));
    const std::string type_name = type ? type->name : std::string();
    for (const T* component : c.scene.template find_all<T>(true)) {
        for (std::string_view scene : scenes) {
            if (c.files.exists(scene)) continue;
            c.report(&component->object(), type_name,
                     "loads the scene \"" + std::string(scene) + "\", which has no file in " +
                         host::shown_path(c.files.folder()));
        }
    }
}

}  // namespace scene_flow
