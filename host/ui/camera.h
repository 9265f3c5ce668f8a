#pragma once
// Camera and screen stand-ins.

#include "host/core/component.h"

namespace host {

class GameObject;

class Camera : public Component {
public:
    float far_clip = 1000;     // world units; nothing farther is drawn
    float near_clip = 0.3f;    // world units
    float field_of_view = 60;  // degrees, vertical
};

// The scene's main camera: the first active object tagged "MainCamera" that
// carries a camera; null when there is none.
GameObject* main_camera();

// The screen's sleep timeout is process-wide, like the real setting.
struct Screen {
    static constexpr int kNeverSleep = -1;
    static int sleep_timeout();
    static void set_sleep_timeout(int seconds);
};

}  // namespace host
