#pragma once
// A wild animal on the shared health bar: one panel of the play scene shows
// the health of whichever animal the scene last showed it for. Each animal
// keeps its own remaining health between showings, writes it into the bar
// when shown, lowers the bar per hit (at once, or 1.6 seconds later after a
// counter-attack), and at 0.1 or less leaves play: its predator behaviour
// stops, it becomes untouchable, the bar hides, and after its death
// animation and sound its object hides. The hunt tally does not count it.
//
// The scene calls CommonHealth_Enable_Dis(true) when this animal becomes the
// one shown, before its hits, and Common_Health_by_WildAnimals once per hit.

#include "host/animation/animation.h"
#include "host/audio/audio.h"
#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"

namespace host {
class NavAgent;
}
class Predator;

class SharedBarHealth : public host::Component {
public:
    // At or below this value of the bar the animal dies.
    static constexpr float kDeathAtOrBelow = 0.1f;
    // Children of the animal on this layer hide when its death begins.
    static constexpr int kHiddenAtDeathLayer = 14;

    host::Ref<host::GameObject>
        CommonHealth;            // the shared panel: a slider below, an image on child 1
    host::Sprite AnimalImage;    // this animal's picture on the panel
    float Healthbarvalue = 0;    // taken by one hit, in the shared slider's units, >= 0
    host::SoundClip deathSound;  // played at the end of the death
    bool IsGetHit = false;       // true: a hit lands 1.6 s later, after a counter-attack
private:
    host::Ref<host::StateMachine> anim;           // "walk", "idle", "attack", "death"; may be empty
    host::Ref<Predator> random_nav_script;        // predator behaviour, may be empty
    host::Ref<host::NavAgent> agent_;             // may be empty
    host::Ref<host::SoundSource> self_audio;      // may be empty
    float TotalHealthValue = 1;                   // remaining health while the bar shows others
    host::Ref<host::Slider> CommonHealth_Slider;  // the shared slider, may be empty
    bool dying_ = false;                          // the death has begun; it runs once

public:
    // Shows the shared bar with this animal's health and picture, or hides it.
    void CommonHealth_Enable_Dis(bool val);
    // One hit on this animal.
    void Common_Health_by_WildAnimals();
    // Starts the death when the bar is at 0.1 or less.
    void Check_HealthStatus();

    // Wait 1.6; the hit lands; the animal stops, roars and attacks. Wait 2.5;
    // idle. Wait 0.2; walks on. Wait 3; stands. Ends at once after any wait
    // if the death has begun meanwhile.
    host::Routine GetHit_();
    // Hide the layer-14 children. Wait 2.5; "death"; with a sound source play
    // the death sound and hide the object; otherwise wait 8 and hide it.
    host::Routine Delay_For_DisplyObject();

    float remaining_health() const { return TotalHealthValue; }
    bool dying() const { return dying_; }

protected:
    void on_start() override;

private:
    // Lowers the bar by one hit and stores what is left; false without a bar.
    bool lower_bar();
};
