/*
 * Keeps the registered reset functions and runs them in order, after asserting that no current
 * world is inside a frame.
 */
#include "host/core/process_reset.h"

#include <vector>

#include "host/core/check.h"
#include "host/core/world.h"

namespace host {
namespace {

std::vector<std::function<void()>>& resets() {
    // Built on first use, so static initialisers in other source files can register whatever order
    // they run in.
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void register_process_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_process() {
    HUNT_ASSERT(!World::exists() || !World::current().in_frame(),
                "host::reset_process during a frame would reset values the running frame "
                "still uses; reset between worlds");
    for (const auto& reset : resets()) reset();
}

}  // namespace host
