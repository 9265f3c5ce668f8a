#pragma once
// A second health component on the first-person player's object, with two
// bars of its own: a scaled bar stepped down by level, and a slider. Its
// operations are entry points for scene bindings; it reports death to the
// play controller itself and switches its object off 2 seconds later.

#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"

class PlayerVitality : public host::Component {
public:
    host::Ref<host::GameObject> PlayerHealthBar;  // local scale x is the health; <= 0.1 is empty
    host::SoundClip clickSound;                   // read by no operation
    host::Color PainColor{1, 0, 0, 2};            // read by no operation
    host::Ref<host::GameObject> painFadeObj;      // read by no operation
    host::Sprite painTexture;                     // read by no operation
    host::Ref<host::GameObject> FPS_cam;          // read by no operation
    host::Ref<host::GameObject> FPS_Weapons;      // deactivated on death
    host::Ref<host::GameObject> LevelManager;     // carries the play controller
    bool One_Time_Sound = true;                   // cleared once the slider bar has reported death
    host::Ref<host::Slider> slider_;              // second bar; may be empty

    void DecreaseHealth();
    void DecreaseHealth_by_WildAnimals(float val);
    void DecreaseHealthNEw(float val);
    void PlayerDie();

    // Waits 2 seconds, then deactivates this component's object.
    host::Routine Delay();
    // Waits 1.3 seconds, then calls LevelFailed on LevelManager's play controller.
    host::Routine FailDelay();

private:
    // LevelFailed on the play controller of LevelManager, when it carries one.
    void ReportLevelFailed();
};
