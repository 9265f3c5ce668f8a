/*
 * Helpers for the screens that tolerate gaps: with a null object, no main camera or no sound
 * source on it, the call simply does nothing and the caller carries on.
 */
#include "frontend/scene_ops.h"

#include "host/audio.h"
#include "host/camera.h"

namespace scene_ops {

void show(host::GameObject* object, bool shown) {
    if (object) object->set_active(shown);
}

void show(const host::Ref<host::GameObject>& object, bool shown) { show(object.get(), shown); }

void click_on_main_camera(const host::SoundClip& clip) {
    host::GameObject* camera = host::main_camera();
    if (!camera) return;
    if (auto* source = camera->get<host::SoundSource>()) source->play_one_shot(clip);
}

}  // namespace scene_ops
