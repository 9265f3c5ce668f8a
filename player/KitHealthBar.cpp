/*
 * Keeps a slider and the kit player's hit points in step along two paths. Damage inside the kit
 * flows from the hit points to the bar, while a bite on the character flows from the bar's own
 * count back to the hit points. Both paths share hit_val, which on_start must fill first, along
 * with the controller that receives the death calls.
 */
#include "player/KitHealthBar.h"

#include "game/play_hub.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"

void KitHealthBar::on_start() {
    host::fps::Player& kit = *fps_;
    Hslider->set_max(kit.hit_points);
    hit_val = kit.hit_points;
    Hslider->set_value(hit_val);
    game_controler = object().get<PlayHub>();
}

void KitHealthBar::DecreaseHealth(float val) {
    (void)val;
    const float kit = fps_->hit_points;
    // With hit_val at 60, a kit at 80 leaves the bar at 60, while a kit at 40 brings both down to
    // 40.
    if (hit_val < kit) {
        // The bar does not rise when the kit heals.
        Hslider->set_value(hit_val);
    } else {
        Hslider->set_value(kit);
        hit_val = kit;
    }
}

void KitHealthBar::Normal_Health_Dec() {
    // An empty bar ignores further bites, so the death call below is not repeated: from 100 hit
    // points the tenth bite reaches 0 and an eleventh returns here.
    if (!(Hslider->value() > 0.5f)) return;
    hit_val -= 10;
    Hslider->set_value(hit_val);
    // The bar is the master on this path; the kit's death check is not involved.
    fps_->hit_points = hit_val;
    if (Hslider->value() <= 0.5f) {
        if (PlayHub* controller = game_controler.get()) {
            controller->Character_Death();
        } else {
            host::log("FPS_Player_Health on \"", object().name(),
                      "\": the character died but this object carries no GameController");
        }
    }
    Red_bg->object().set_active(true);
    Red_bg->play();
}

void KitHealthBar::PickUpBtn(bool val) { PickUpBtn_->set_active(val); }

void KitHealthBar::SendFailInfo() {
    if (PlayHub* controller = game_controler.get()) controller->LevelFailed();
}

namespace {
using H = KitHealthBar;
const host::Reflect<H> reflect_fps_player_health =
    host::Reflect<H>("FPS_Player_Health")
        .field("Hslider", &H::Hslider)
        .required()
        .field("PickUpBtn_", &H::PickUpBtn_)
        .required()
        .field("fps_", &H::fps_)
        .required()
        .field("Red_bg", &H::Red_bg)
        .required()
        .op("DecreaseHealth", &H::DecreaseHealth)
        .op("Normal_Health_Dec", &H::Normal_Health_Dec)
        .op("PickUpBtn", &H::PickUpBtn)
        .op("SendFailInfo", &H::SendFailInfo);
}  // namespace
