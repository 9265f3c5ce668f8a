#pragma once
// Steers the navigation agent of its object toward a target every frame, so
// the agent follows a moving target.

#include "host/component.h"
#include "host/object.h"
#include "host/ref.h"

namespace host {
class NavAgent;
}

class Destination : public host::Component {
private:
    host::Ref<host::NavAgent> agent;  // own, taken at start
public:
    host::Ref<host::GameObject> destination;  // the target

protected:
    void on_start() override;
    void on_frame() override;
};
