#pragma once
// A wanderer on a character mover (not the navigation mesh): while the
// player is within 10 units it runs toward one random spot of the map drawn
// for that approach (x and z from -200 to 199 around the world origin),
// under its own gravity. Once the player is farther than 11 it idles, and the
// next approach draws a new spot. Between 10 and 11, and at 20 or more,
// nothing changes.

#include <string>
#include <vector>

#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/core/ref.h"

namespace host {
class CharacterMover;
}

class Wanderer : public host::Component {
public:
    static constexpr float kNoticeBelow = 20;  // only logged
    static constexpr float kRunBelow = 10;     // world units
    static constexpr float kIdleAbove = 11;    // world units
    static constexpr float kGravity = -90;     // falling speed gained per second at GravityMult 1
    static constexpr float kTurnRate = 5;      // share of the turn per second
    static constexpr float kPoseFade = 0.3f;   // cross-fade between poses, seconds
    static constexpr float kOnTarget = 1e-4f;  // closer than this to the target: no direction
    static constexpr int kMapMin = -200;       // wander targets: x and z in [kMapMin, kMapEnd)
    static constexpr int kMapEnd = 200;

    float GravityMult = 1;  // gravity factor, >= 0
    float Slip = 10;        // how fast the move direction turns toward the target, per second
private:
    float fallvelocity = 0;       // accumulated falling speed, negative downwards
    host::Vec3 moveDirection{0};  // current move direction
public:
    host::Ref<host::GameObject> Myself;  // whose clip player plays the poses; own object when unset
    float Speed = 3;                     // world units per second
    std::vector<host::SoundClip> footstepSound;  // read by no operation
    host::Vec3 targetPosition{0};                // current wander target, world
    int timethink = 0;                           // read by no operation
    std::string RunPose = "Run";                 // clip while running
    std::string IdlePose = "Idle";               // clip while idle
private:
    int state = 0;                                        // 0 = run, 1 = idle
    host::Ref<host::CharacterMover> characterController;  // own
public:
    host::Ref<host::GameObject> Player_;  // the player to react to
private:
    bool delay = false;  // a target has been drawn for the current approach
public:
    float DistanceToGround = 0.1f;  // ground test length beyond 0.1, world units
private:
    bool isGrounded = false;

public:
    bool GroundChecking();

    float fall_velocity() const { return fallvelocity; }
    int current_state() const { return state; }
    bool grounded() const { return isGrounded; }

protected:
    void on_start() override;
    void on_frame() override;
};
