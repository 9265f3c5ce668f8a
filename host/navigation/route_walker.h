#pragma once
// A mover that walks a route of its own and sets off when it is enabled: the
// route jeep, the helicopter and a checkpoint's walkers. Play starts them
// through this face, whoever implements the walk.

#include "host/core/component.h"

namespace host {

class RouteWalker : public Component {
public:
    // Sets off (or goes on) along the route.
    void start_walk() { set_enabled(true); }
};

}  // namespace host
