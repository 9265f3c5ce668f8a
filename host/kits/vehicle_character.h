#pragma once
// The character on foot that can drive a car: it walks by the game's walking
// input and jumps. In touch mode it jumps once when it finds the game's jump
// request and clears it; otherwise the keyboard's "Jump" button jumps and the
// game's request waits. While seated in a car it does neither.

#include "host/core/component.h"

namespace host::vehicle {

class WalkingCharacter : public Component {
public:
    float walk_speed = 3;   // world units per second at full input
    float jump_speed = 5;   // world units per second upward at take-off
    float gravity = 9.81f;  // world units per second squared

    bool seated() const { return seated_; }
    void set_seated(bool seated);
    bool grounded() const { return !airborne_; }
    int jumps() const { return jumps_; }

protected:
    void on_start() override;
    void on_frame() override;

private:
    void jump();

    float ground_ = 0;
    float rise_ = 0;
    bool airborne_ = false;
    bool seated_ = false;
    int jumps_ = 0;
};

}  // namespace host::vehicle
