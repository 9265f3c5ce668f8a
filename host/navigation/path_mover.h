#pragma once
// A waypoint path mover: carries its object along a list of points at a
// steady speed, every frame (System::simulate, scaled time), from wherever
// the object is toward the first point, then on through the list. With
// `loop` the first point follows the last; without it the mover stops on the
// last point. stop() halts it for good (until resume()).

#include <vector>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/ref.h"
#include "host/physics/self_mover.h"

namespace host {

class GameObject;

class PathMover : public SelfMover {
public:
    std::vector<Ref<GameObject>> points;  // waypoint objects, in order; a vanished one is skipped
    std::vector<Vec3> positions;          // world waypoints, used when `points` is empty
    float speed = 5;                      // world units per second, >= 0
    bool loop = true;                     // after the last point comes the first again
    bool face_motion = true;              // turn the object to look where it goes

    void stop();
    void resume();
    // Enabled on an active object, not stopped, and not at the end of an open path.
    bool moving() const;
    int next_point() const { return next_; }
    // How often it went on from the last point to the first.
    int wraps() const { return wraps_; }

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PathMovers;
    void advance(float delta);
    int point_count() const;
    bool point(int index, Vec3& out) const;

    int next_ = 0;
    int wraps_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
};

}  // namespace host
