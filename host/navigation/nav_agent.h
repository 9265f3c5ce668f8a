#pragma once
// A navigation agent: walks its object over the walkable ground toward a
// destination, every frame (System::simulate, scaled time), turning toward
// its motion.
//
// - Speed changes by at most `acceleration` per second, so it starts and
//   turns smoothly.
// - With automatic braking it slows down inside the distance it needs to
//   stop and settles exactly on the destination (or `stopping_distance` short
//   of it). Without it, it reaches the destination at full speed and passes
//   it; once past, it brakes, comes back and settles, so a walker that picks
//   its next point when the remaining distance gets small never slows down.
// - Paths go round what blocks, over the navigation mesh (see
//   host/navigation/navigation.h). A path is made when the destination is set
//   (or the agent is moved by hand, or the mesh is rebuilt), not every frame.
// - The remaining distance is the length of the path still to walk (its
//   straight legs between corners): 0 before any destination, 0 once it has
//   settled on it.
// - A destination that cannot be reached (inside an obstacle, on ground its
//   mask forbids, on ground not joined to the agent's) gives a partial path:
//   the agent walks to the reachable point nearest it and path_status() says
//   Partial. Nothing is logged.
// - A disabled agent (or one on an inactive object) stands still and keeps its
//   destination; a destination set meanwhile is stored. Re-enabled, it goes on.
// - It keeps its object's origin on the walkable ground (the first step puts
//   it there); a step that would leave it slides along the edge. An agent
//   more than Navigation::kPlacementReach from any walkable ground of its mask
//   is off the navigation mesh: it stands still (logged once, unless the scene
//   has no walkable ground at all, which the navigation logs once for all).

#include <cstdint>
#include <vector>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/navigation/navigation.h"
#include "host/physics/self_mover.h"

namespace host {

class NavAgent : public SelfMover {
public:
    float speed = 3.5f;           // top speed, world units per second, >= 0
    float acceleration = 8;       // world units per second squared, > 0
    float angular_speed = 120;    // turning toward its motion, degrees per second, >= 0
    float stopping_distance = 0;  // arrives this far from the destination, world units, >= 0
    bool auto_braking = true;     // false: passes through the destination at speed
    int area_mask = -1;           // bit n: may walk area kind n; -1 = every kind

    // False when no path can be made now (off the walkable ground); the
    // destination is kept and tried again while the agent walks.
    bool set_destination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool has_destination() const { return has_destination_; }
    // Forgets the destination; the agent stops.
    void reset_path();

    float remaining_distance() const { return remaining_; }
    Vec3 velocity() const { return velocity_; }
    bool is_on_navmesh() const;
    PathStatus path_status() const { return status_; }
    const std::vector<Vec3>& corners() const { return corners_; }
    int destinations_set() const { return destinations_set_; }

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Navigation;
    void advance(float delta);
    // Ask for the memory advance() reads: the agent itself, then its object's
    // placement and its path.
    void prefetch_self() const;
    void prefetch_rest() const;
    // Finds its place on the mesh when it has none or it is stale; false when off it.
    bool locate(const Navigation& nav) const;
    // The world's navigation, looked up once: agents ask for it at every plan and step, and
    // the world never changes under a component.
    Navigation* navigation() const;
    bool replan();
    void update_remaining(Vec3 position);
    void turn(float delta);

    Vec3 destination_{0};
    bool has_destination_ = false;
    std::vector<Vec3> corners_;
    Vec3 velocity_{0};
    float remaining_ = 0;
    PathStatus status_ = PathStatus::None;
    // Its place on the mesh: the point and polygon it stands on, for the
    // mesh build it was found in, while its object stays where it was put.
    mutable NavMesh::Spot spot_;
    mutable std::uint64_t mesh_serial_ = 0;
    mutable bool on_navmesh_ = false;
    mutable bool plan_due_ = false;  // its place changed under its path
    bool passed_ = false;            // went through the destination without braking
    bool settled_ = false;           // standing at the end of its path
    bool warned_ = false;
    int destinations_set_ = 0;
    mutable Navigation* navigation_ = nullptr;
};

}  // namespace host
