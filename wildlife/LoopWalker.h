#pragma once
// Walks the navigation agent of its own object around a loop of points, in
// order and wrapping around. Automatic braking is switched off and the next
// point is taken as soon as less than 0.5 units remain, so the walker passes
// through its points without stopping. Route jeeps, helicopters and
// checkpoint walkers start with it disabled; enabling it starts the walk.

#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/route_walker.h"

class LoopWalker : public host::RouteWalker {
public:
    std::vector<host::Ref<host::GameObject>> points;  // the loop, visited in order

    // Sends the agent to the next point of the loop; nothing without points.
    void GotoNextPoint();

    int next_point() const { return destPoint; }

protected:
    void on_start() override;
    void on_frame() override;

private:
    bool agent_enabled() const;

    int destPoint = 0;                // index of the next point
    host::Ref<host::NavAgent> agent;  // the navigation agent of the own object

    static const host::Reflect<LoopWalker> registration;
};
