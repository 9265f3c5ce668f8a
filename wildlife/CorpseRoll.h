#pragma once
// Rolls a dead animal's falling body, 5 degrees about its own forward axis
// every frame (per frame, not per second), until it touches the object
// named "PlaneWaterGround"; then it lies still for good.

#include "host/animation/animation.h"
#include "host/core/component.h"
#include "host/core/ref.h"

class CorpseRoll : public host::Component {
public:
    static constexpr float kRollPerFrame = 5;  // degrees

    bool canRotate = true;  // false once the body has come to rest
private:
    host::Ref<host::ClipPlayer> anim;  // own, may be empty

public:
    void on_collision(const host::Collision& collision) override;

protected:
    void on_start() override;
    void on_frame() override;
};
