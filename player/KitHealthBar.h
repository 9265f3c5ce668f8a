#pragma once
// The health bar of the play scene. It mirrors the first-person kit
// player's hit points (only ever downward), takes the bites aimed at the
// third-person character, shows the kit's pick-up button, and relays the
// kit's death to the play controller. It sits on the play controller's
// object.

#include "host/animation/animation.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/kits/fps_player.h"
#include "host/ui/ui.h"

class PlayHub;

class KitHealthBar : public host::Component {
public:
    host::Ref<host::Slider> Hslider;         // the bar; its maximum becomes the kit's hit points
    host::Ref<host::GameObject> PickUpBtn_;  // the on-screen pick-up button
    host::Ref<host::fps::Player> fps_;       // the kit player whose hit points the bar shows
    host::Ref<host::ClipPlayer> Red_bg;      // red flash on every character bite

private:
    host::Ref<PlayHub> game_controler;  // the play controller on this object, if any
    float hit_val = 0;                  // the lowest hit points shown so far

public:
    // Called by the kit right after its damage lowered the hit points; `val`
    // is not read.
    void DecreaseHealth(float val);
    // A bite on the third-person character: 10 hit points off.
    void Normal_Health_Dec();
    void PickUpBtn(bool val);
    void SendFailInfo();

    float HitVal() const { return hit_val; }
    PlayHub* Controller() const { return game_controler.get(); }

protected:
    void on_start() override;
};
