#pragma once
// A character mover: an upright capsule that its owner moves by explicit
// steps. Each move slides along whatever blocks it and never sinks through a
// collider or a ground plane; gravity is the owner's business (it moves down).
// It is also a collider, so triggers see it and rays hit it.

#include "host/physics/collider.h"

namespace host {

class GameObject;

class CharacterMover : public CapsuleVolume {
public:
    float slope_limit = 45;  // degrees from level; a contact steeper than this is not ground

    // Moves by `delta` (world units), in sub-steps no longer than half the
    // radius so a fast move cannot pass through a thin obstacle.
    void move(Vec3 delta);
    // Whether the last move ended standing on something.
    bool is_grounded() const { return grounded_; }
    // What the last move really did (world units), after blocking.
    Vec3 last_motion() const { return last_motion_; }
    int moves() const { return moves_; }

protected:
    void on_create() override;
    void on_destroy() override;

private:
    bool grounded_ = false;
    Vec3 last_motion_{0};
    int moves_ = 0;
};

// Walks `object` on the level: `input` x to its right, y ahead, times
// `distance` world units. Through a live character mover on the object, so
// it slides along what blocks it; straight through the world without one.
// No input, no move.
void walk(GameObject& object, Vec2 input, float distance);

}  // namespace host
