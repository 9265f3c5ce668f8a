/*
 * Logs two stored integers once at start, one under the Text_Cash key built from the object's name
 * and one under the bare name, and writes nothing back.
 */
#include "economy/CashManager.h"

#include "game/prefs_keys.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

void CashManager::on_start() {
    const std::string& name = object().name();
    host::log("ok_", host::prefs().get_int(prefs_keys::Text_Cash(name)));
    host::log("ok", host::prefs().get_int(name));
}

namespace {

// clang-format off
const host::Reflect<CashManager> reflect_cash_manager =
    host::Reflect<CashManager>("CashManager").field("Unlocking_Image", &CashManager::Unlocking_Image);
// clang-format on

}  // namespace
