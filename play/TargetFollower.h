#pragma once
// Steers the navigation agent of its object toward a target every frame, so
// the agent follows a moving target.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

namespace host {
class NavAgent;
}

class TargetFollower : public host::Component {
private:
    host::Ref<host::NavAgent> agent;  // own, taken at start
public:
    host::Ref<host::GameObject> destination;  // the target

protected:
    void on_start() override;
    void on_frame() override;
};
