#pragma once
// Sends a navigation agent, slowly, to the last of its destinations that is
// active in the scene when play starts. Nothing happens afterwards.

#include <vector>

#include "host/animation/animation.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

namespace host {
class NavAgent;
}

class LastDestinationWalker : public host::Component {
public:
    static constexpr float kSpeed = 0.6f;  // world units per second

private:
    host::Ref<host::NavAgent> Agent_;  // own
    host::Ref<host::ClipPlayer> Anim;  // own; read by no operation
public:
    std::vector<host::Ref<host::GameObject>> Destination;  // candidates, in order
    host::Ref<host::GameObject> Current_Destination;       // used when no candidate is active

protected:
    void on_start() override;
};
