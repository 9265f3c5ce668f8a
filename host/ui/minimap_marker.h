#pragma once
// A marker on the minimap for its object. It is drawn while the component is
// enabled on an active object and not hidden. Hiding is a flag of its own, so
// it works on a marker whose object is inactive, and it outlasts activation.

#include "host/core/assets.h"
#include "host/core/component.h"

namespace host {

class MinimapMarker : public Component {
public:
    Sprite icon;  // what the map draws for it

    void hide() { hidden_ = true; }
    void show() { hidden_ = false; }
    bool hidden() const { return hidden_; }
    // What the map draws now.
    bool shown() const { return active_and_enabled() && !hidden_; }

private:
    bool hidden_ = false;
};

}  // namespace host
