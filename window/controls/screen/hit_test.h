#pragma once
// What a pointer at a place of the window is over: the topmost usable button or on-screen
// joystick of the screens as they are drawn (window/screens), for PointerPress.

#include "host/core/math.h"
#include "window/controls/pointer_press.h"

namespace host {
class World;
}

namespace frontend {

// For a `width` x `height` window; a Target with no control when nothing usable is there.
Target hit_test(host::World& world, float width, float height, host::Vec2 pointer);

}  // namespace frontend
