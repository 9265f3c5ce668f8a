#pragma once
// An operation called by name for a player, from outside the frames: a window's key binding, the
// autopilot, a scenario, a replay. The call is told to the feed's watcher (host/core/feed.h).

#include <string_view>

#include "host/core/arg.h"

namespace host {

class Component;

// Calls the operation `op` of `target` with `arg`, as a bound button would; false (and logged)
// when the component has no such operation or the argument does not fit.
bool feed_call(Component& target, std::string_view op, const Arg& arg = {});

}  // namespace host
