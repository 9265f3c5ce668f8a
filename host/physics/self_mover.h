#pragma once
// A component that moves its object by itself every frame (a navigation agent, a waypoint path
// mover). Physics treats the colliders on and under one as mobile: refreshed every step, never
// gridded as static. Deriving from it is all a mover needs to do, so physics knows no mover by
// name.

#include "host/core/component.h"

namespace host {

class SelfMover : public Component {};

}  // namespace host
