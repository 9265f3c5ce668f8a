#pragma once
// Small scene operations the menu and wallet screens repeat everywhere.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/assets.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"

namespace scene_ops {

// Shows or hides an object; an empty reference is skipped, so a screen with an
// optional panel left out keeps working.
void show(const host::Ref<host::GameObject>& object, bool shown);
void show(host::GameObject* object, bool shown);
// The same for the object a component sits on.
template <class C>
void show_object_of(const host::Ref<C>& component, bool shown) {
    if (component) component->object().set_active(shown);
}

// The entry at `index`, or null when the index lies outside the list or the
// entry is empty.
template <class T>
T* entry(const std::vector<host::Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

// Plays a clip once on the sound source of the scene's main camera, when there
// is one.
void click_on_main_camera(const host::SoundClip& clip);

// The scene check of a designer-set page address the screen opens in the
// browser: an empty one is left to the opener's log, anything else must be an
// address the opener accepts.
void check_page_address(std::string_view field, const std::string& url, host::CheckReport& report);

}  // namespace scene_ops
