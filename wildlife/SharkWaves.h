#pragma once
// On levels 11 and 20 brings in the second shark group and sets how fast its
// sharks swim their waypoint paths.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class SharkWaves : public host::Component {
public:
    host::Ref<host::GameObject> group1;  // read by no operation
    host::Ref<host::GameObject> group2;  // parent of a shark group; its children swim paths

    // The second group's path speed on a level, or 0 when it stays as the scene has it.
    static float group2_speed(int level);

protected:
    void on_start() override;
};
