/*
 * Null-tolerant helpers for screens: switching objects on and off, a one-shot click on the
 * camera's sound source, and a check that reports unusable page addresses.
 */
#include "game/scene_ops.h"

#include "host/audio/audio.h"
#include "host/ui/camera.h"
#include "host/ui/url.h"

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

void check_page_address(std::string_view field, const std::string& url, host::CheckReport& report) {
    // A blank field passes, so only a non-empty address the opener would refuse is reported.
    if (url.empty() || host::url_is_openable(url)) return;
    report.push_back(std::string(field) +
                     " must be an absolute http:// or https:// address, is \"" + url + "\"");
}

}  // namespace scene_ops
