#pragma once
// Walks a scene's objects depth first in scene order, inactive ones included, until `fn`
// returns false; with no list made on the way (host::Scene::visit keeps one), so the window's
// per-frame looks cost the frame no allocation.

#include "host/core/object.h"
#include "host/core/scene.h"

namespace window {

template <class Fn>
bool walk_objects(host::GameObject& object, Fn& fn) {
    if (!fn(object)) return false;
    for (const auto& child : object.children()) {
        if (!walk_objects(*child, fn)) return false;
    }
    return true;
}

template <class Fn>
void walk_scene(const host::Scene& scene, Fn fn) {
    for (const auto& root : scene.roots()) {
        if (!walk_objects(*root, fn)) return;
    }
}

}  // namespace window
