#pragma once
// A walkable rectangle: centred on its object, spanning its local x and z
// axes, at the object's height and tilt (a tilted object makes a slope).

#include <string>

#include "host/core/component.h"
#include "host/core/math.h"

namespace host {

class NavArea : public Component {
public:
    std::string area = "Default";  // the kind of ground; agents walk the kinds in their mask
    Vec2 size{10};                 // lengths along the object's x and z axes, local units, >= 0

    // The kind's index, or -1 while it has none.
    int index() const;

protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace host
