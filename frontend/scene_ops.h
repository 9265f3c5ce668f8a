#pragma once
// Small scene operations the menu and wallet screens repeat everywhere.

#include <cstddef>
#include <vector>

#include "host/assets.h"
#include "host/object.h"
#include "host/ref.h"

namespace scene_ops {

// Shows or hides an object; an empty reference is skipped, so a screen with an
// optional panel left out keeps working.
void show(const host::Ref<host::GameObject>& object, bool shown);
void show(host::GameObject* object, bool shown);

// The entry at `index`, or null when the index lies outside the list or the
// entry is empty.
template <class T>
T* entry(const std::vector<host::Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

// Plays a clip once on the sound source of the scene's main camera, when there
// is one.
void click_on_main_camera(const host::SoundClip& clip);

}  // namespace scene_ops
