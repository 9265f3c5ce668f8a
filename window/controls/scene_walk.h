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

namespace window {

// Which scene a follower last saw, told apart from a later one even at the same address (a
// scene loaded after the last was freed, or another world's): the first root object's
// reference empties when that scene goes.
class SceneMark {
public:
    bool same(const host::Scene& scene) const {
        return &scene == scene_ &&
               (scene.roots().empty() ? !root_.get() : root_.get() == scene.roots().front().get());
    }
    void mark(const host::Scene& scene) {
        scene_ = &scene;
        root_ = scene.roots().empty() ? nullptr : scene.roots().front().get();
    }
    void clear() {
        scene_ = nullptr;
        root_.reset();
    }

private:
    const host::Scene* scene_ = nullptr;
    host::Ref<host::GameObject> root_;
};

}  // namespace window
