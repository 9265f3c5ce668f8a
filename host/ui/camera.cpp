/*
 * Finds the main camera by tag and component, and keeps the screen's sleep timeout as one number
 * shared by the whole process, which is only stored and handed back here.
 */
#include "host/ui/camera.h"

#include "host/core/reflect.h"
#include "host/core/world.h"

namespace host {
namespace {

int g_sleep_timeout = -2;  // the system's own setting until the game changes it

const Reflect<Camera> reflect_camera = Reflect<Camera>("Camera")
                                           .field("far_clip", &Camera::far_clip)
                                           .field("near_clip", &Camera::near_clip)
                                           .field("field_of_view", &Camera::field_of_view);

}  // namespace

GameObject* main_camera() {
    // A tagged object without a Camera is passed over and the search goes on.
    for (GameObject* o : scene().find_all_with_tag("MainCamera")) {
        if (o->get<Camera>()) return o;
    }
    return nullptr;
}

int Screen::sleep_timeout() { return g_sleep_timeout; }
void Screen::set_sleep_timeout(int seconds) { g_sleep_timeout = seconds; }

}  // namespace host
