/*
 * Runs two independent health bars and turns an emptied one into a failed level. A death on either
 * bar disables the weapons, reports to the play controller at once and starts Delay, which later
 * switches the object off. PlayerDie skips the bars and puts the report on a timer too. The
 * routines suspend at their waits, so the methods that start them do not block.
 */
#include "player/PlayerVitality.h"

#include "game/play_hub.h"
#include "game/prefs_keys.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

namespace {

// The scaled bar's damage step by level; 0 for levels without one. Single
// precision is observable: level 6 empties the bar on the 9th step, level 8
// on the 7th.
float damage_step(int level) {
    switch (level) {
        case 1:
        case 2:
        case 5:
            return 0.2f;
        case 3:
        case 4:
            return 0.3f;
        case 6:
        case 7:
            return 0.1f;
        case 8:
        case 9:
        case 10:
            return 0.15f;
        default:
            return 0.0f;
    }
}

constexpr float kEmpty = 0.1f;  // at or below this a bar counts as empty

}  // namespace

void PlayerVitality::DecreaseHealth() {
    const float step = damage_step(host::prefs().get_int(prefs_keys::Level));
    if (step == 0.0f) return;
    host::Transform& bar = PlayerHealthBar->transform();
    // A bar already empty returns here, so later hits neither shrink it further nor report a
    // second death. From a scale of 1 at level 1, the hits leave 0.8, 0.6, 0.4, 0.2 and then about
    // 0, so the fifth is the death.
    if (!(bar.local_scale().x > kEmpty)) return;
    bar.set_local_scale(bar.local_scale() - host::Vec3(step, 0, 0));
    if (bar.local_scale().x <= kEmpty) {
        host::log("playerDie");
        FPS_Weapons->set_active(false);
        ReportLevelFailed();
        start_routine(Delay());
    }
}

void PlayerVitality::DecreaseHealth_by_WildAnimals(float val) {
    host::Slider* slider = slider_.get();
    if (!slider) return;
    slider->set_value(slider->value() - val);
    // The flag guards the whole death branch, not just a sound: the slider may be lowered again
    // after death without a second report from here.
    if (slider->value() <= kEmpty && One_Time_Sound) {
        host::log("playerDie");
        FPS_Weapons->set_active(false);
        // The kit's death handling ends in SendFailInfo, so the play
        // controller hears of this death twice; its endings have no latch.
        host::send_message(object(), "Die");
        ReportLevelFailed();
        One_Time_Sound = false;
        start_routine(Delay());
    }
}

void PlayerVitality::DecreaseHealthNEw(float val) {
    // This sets an absolute value, unlike the subtraction above, and makes no death check.
    if (host::Slider* slider = slider_.get()) slider->set_value(val);
}

void PlayerVitality::PlayerDie() {
    FPS_Weapons->set_active(false);
    // Both timers start together, so the failure at 1.3 seconds comes before the object is
    // switched off at 2.
    start_routine(FailDelay());
    start_routine(Delay());
}

host::Routine PlayerVitality::Delay() {
    co_await host::wait(2);
    object().set_active(false);
}

host::Routine PlayerVitality::FailDelay() {
    co_await host::wait(1.3);
    ReportLevelFailed();
}

void PlayerVitality::ReportLevelFailed() {
    // LevelManager must be set, since it is dereferenced for the lookup; if its object has no
    // PlayHub, the report does nothing.
    if (PlayHub* controller = LevelManager->get<PlayHub>()) {
        controller->LevelFailed();
    }
}

namespace {
using P = PlayerVitality;
const host::Reflect<P> reflect_player_health =
    host::Reflect<P>("PlayerHealth")
        .field("PlayerHealthBar", &P::PlayerHealthBar)
        .required()
        .field("clickSound", &P::clickSound)
        .field("PainColor", &P::PainColor)
        .field("painFadeObj", &P::painFadeObj)
        .field("painTexture", &P::painTexture)
        .field("FPS_cam", &P::FPS_cam)
        .field("FPS_Weapons", &P::FPS_Weapons)
        .required()
        .field("LevelManager", &P::LevelManager)
        .required()
        .field("One_Time_Sound", &P::One_Time_Sound)
        .field("slider_", &P::slider_)
        .op("DecreaseHealth", &P::DecreaseHealth)
        .op("DecreaseHealth_by_WildAnimals", &P::DecreaseHealth_by_WildAnimals)
        .op("DecreaseHealthNEw", &P::DecreaseHealthNEw)
        .op("PlayerDie", &P::PlayerDie);
}  // namespace
