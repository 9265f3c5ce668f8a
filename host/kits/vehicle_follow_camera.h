#pragma once
// A camera rig that follows a target from behind and above, easing toward
// its place every late frame. It does nothing while disabled; the game
// enables it when the character view comes on.

#include "host/core/component.h"
#include "host/core/ref.h"

namespace host {
class GameObject;
}

namespace host::vehicle {

class FollowCamera : public Component {
public:
    Ref<GameObject> target;    // what it follows; nothing happens while empty
    float distance = 5;        // world units behind the target
    float height = 2;          // world units above the target
    float look_height = 1.5f;  // world units above the target that it looks at
    float smoothing = 5;       // per second; 0 snaps to the place at once

protected:
    void on_late_frame() override;
};

}  // namespace host::vehicle
