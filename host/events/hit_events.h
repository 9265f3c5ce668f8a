#pragma once
// Scene event: runs bound operations each time a weapon of the first-person
// kit hits this object (a bullet or an arrow that reaches its collider while
// the object bears the tag of the hit route the game installs). It is how an animal without a
// health of its own, such as one on a shared health bar, hears its hits; the
// calls are checked at load like a button's.

#include <vector>

#include "host/core/component.h"
#include "host/core/reflect.h"

namespace host {

class HitEvents : public Component {
public:
    std::vector<Binding> on_hit;  // run at each hit

    // One hit; ignored while this component is disabled or its object inactive.
    void hit();
    int hits() const { return hits_; }

private:
    int hits_ = 0;
};

}  // namespace host
