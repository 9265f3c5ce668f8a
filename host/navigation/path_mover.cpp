/*
 * Carries objects along lists of waypoints, one step a frame. Enabling a mover puts it on its
 * world's PathMovers list and disabling takes it off; the system's simulate() advances each listed
 * mover, which spends speed times delta as distance along its path. Physics is told when a mover
 * is created or destroyed, not when it is switched on or off.
 */
#include "host/navigation/path_mover.h"

#include <algorithm>

#include "host/core/check.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/physics/physics.h"

namespace host {

// Moves every live path mover once a frame.
class PathMovers : public System {
public:
    explicit PathMovers(World&) {}
    void simulate(float delta) override {
        // on_enable() and on_disable() edit this same vector, so no mover may be enabled or
        // disabled while the loop runs.
        for (PathMover* mover : movers) mover->advance(delta);
    }
    std::vector<PathMover*> movers;
};

namespace {

const RegisterSystem<PathMovers> register_path_movers;

PathMovers* movers_of(const Component& c) {
    return c.object().scene().world().system<PathMovers>();
}

}  // namespace

void PathMover::on_create() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void PathMover::on_destroy() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void PathMover::on_enable() {
    if (PathMovers* s = movers_of(*this)) s->movers.push_back(this);
}

void PathMover::on_disable() {
    if (PathMovers* s = movers_of(*this)) std::erase(s->movers, this);
}

void PathMover::stop() { stopped_ = true; }

// After an open path has ended, next_ still names the last point, so the mover makes for that
// point again and finishes there, unless `loop` was set or the list grew meanwhile.
void PathMover::resume() {
    stopped_ = false;
    finished_ = false;
}

bool PathMover::moving() const {
    return active_and_enabled() && !stopped_ && !finished_ && point_count() > 0;
}

int PathMover::point_count() const {
    // One entry in `points` is enough to put `positions` aside, even if its object has vanished.
    return static_cast<int>(points.empty() ? positions.size() : points.size());
}

bool PathMover::point(int index, Vec3& out) const {
    HUNT_ASSERT(index >= 0 && index < point_count(), "PathMover::point outside its path");
    if (points.empty()) {
        out = positions[static_cast<std::size_t>(index)];
        return true;
    }
    const GameObject* o = points[static_cast<std::size_t>(index)].get();
    if (!o) return false;
    out = o->transform().position();
    return true;
}

void PathMover::advance(float delta) {
    const int count = point_count();
    if (stopped_ || finished_ || count == 0 || delta <= 0) return;
    // The list may have shrunk since the last frame; the path then starts over at its first point.
    if (next_ >= count || next_ < 0) next_ = 0;
    Transform& t = transform();
    Vec3 position = t.position();
    float budget = std::max(speed, 0.f) * delta;
    Vec3 heading{0};
    // Each point is reached at most once per frame, so a path of coincident
    // points cannot spin here forever.
    for (int visits = 0; visits <= count && budget > 0; ++visits) {
        Vec3 target;
        const bool present = point(next_, target);
        // A vanished waypoint costs no distance; the mover just steps on to the next.
        const float d = present ? distance(position, target) : 0.f;
        // The budget is above 0 here, so d is too and the division is sound. A point exactly at
        // the budget's end counts as reached.
        if (present && d > budget) {
            heading = (target - position) / d;
            position += heading * budget;
            budget = 0;
            break;
        }
        if (present) {
            if (d > 0) heading = (target - position) / d;
            position = target;
            budget -= d;
        }
        if (++next_ >= count) {
            if (!loop) {
                // Kept on the last point so that the index stays valid for next_point() and
                // resume().
                next_ = count - 1;
                finished_ = true;
                break;
            }
            next_ = 0;
            ++wraps_;
        }
    }
    t.set_position(position);
    // Only the level part is tested: a mover that stood still or went straight up or down keeps
    // its rotation. The heading is that of the frame's last leg with any length.
    if (face_motion && glm::length(Vec3(heading.x, 0, heading.z)) > 1e-4f) {
        t.set_rotation(look_rotation(heading));
    }
}

static const auto reflect_path_mover = Reflect<PathMover>("PathMover")
                                           .field("points", &PathMover::points)
                                           .field("positions", &PathMover::positions)
                                           .field("speed", &PathMover::speed)
                                           .field("loop", &PathMover::loop)
                                           .field("face_motion", &PathMover::face_motion)
                                           .op("stop", &PathMover::stop)
                                           .op("resume", &PathMover::resume);

}  // namespace host
