/*
 * Resets the time scale and the "cb_loading" mark on creation, then reaches "Home" through a
 * delayed call. The mark changes from 0 to 1 just before the load, and each change is flushed.
 */
#include "frontend/BootScreen.h"

#include "game/prefs_keys.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"

void BootScreen::on_create() {
    // The menu delay counts scaled time, so a scale left at 0 would hold it up forever.
    host::world().set_time_scale(1);
    host::prefs().set_int(prefs_keys::cb_loading, 0);
    host::prefs().save();
}

void BootScreen::on_start() {
    call_later(kMenuDelay, [this] { loadMenuLevel(); });
    host::Screen::set_sleep_timeout(host::Screen::kNeverSleep);
}

void BootScreen::loadMenuLevel() {
    host::prefs().set_int(prefs_keys::cb_loading, 1);
    host::prefs().save();
    host::world().load_scene("Home");
}

namespace {

// clang-format off
const host::Reflect<BootScreen> reflect_loading =
    host::Reflect<BootScreen>("Loading")
        .field("AdmobBanner_", &BootScreen::AdmobBanner_)
        .field("AdmobInterstitial_", &BootScreen::AdmobInterstitial_)
        .op("loadMenuLevel", &BootScreen::loadMenuLevel);
// clang-format on

}  // namespace
