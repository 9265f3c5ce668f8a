#pragma once
// A floating coin text: rises while it fades out, then hides itself. Every
// hide restores the starting opacity and position, so showing the object
// again replays the effect.

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/ref.h"
#include "host/ui/ui.h"

class FloatingText : public host::Component {
public:
    host::Ref<host::Text> txt;     // the text on this object; found at start
    float moveSpeed = 100;         // upward speed, widget units per second of scaled time
    float alphaValue = 0;          // opacity and remaining life in seconds; counts down, > 0 to run
    float start_alpha = 0;         // alphaValue at start, restored on every hide
    host::Vec3 start_position{0};  // world position at start, restored on every hide

protected:
    // Captures the starting values, once, at the first activation.
    void on_start() override;
    // While alphaValue > 0: rise, fade, and hide once it drops below 0.
    void on_frame() override;
    // Restores the starting values.
    void on_disable() override;
};
