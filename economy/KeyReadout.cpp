/*
 * Logs two saved integers at start, one under a key built from the object's name and one under the
 * bare name itself, and writes nothing back.
 */
#include "economy/KeyReadout.h"

#include "game/prefs_keys.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

void KeyReadout::on_start() {
    const std::string& name = object().name();
    host::log("ok_", host::prefs().get_int(prefs_keys::Text_Cash(name)));
    host::log("ok", host::prefs().get_int(name));
}

namespace {

// clang-format off
const host::Reflect<KeyReadout> reflect_cash_manager =
    host::Reflect<KeyReadout>("CashManager").field("Unlocking_Image", &KeyReadout::Unlocking_Image);
// clang-format on

}  // namespace
