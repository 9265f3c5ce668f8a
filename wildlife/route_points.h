#pragma once
// The next point of a patrol or flight route, shared by Predator,
// WaypointFlight and LoopWalker so that drawing, wrapping and advancing
// the index work alike for all of them.

#include <vector>

#include "host/core/object.h"
#include "host/core/ref.h"

namespace wildlife {

// With `draw`, `dest_point` first becomes a random index in [0, number of
// points) (0 without points). The point at `dest_point`, wrapped into range,
// is returned and `dest_point` moves one past it, wrapping around; the same
// point may therefore come twice in a row when drawing. Without points
// nothing else happens and the result is null; an empty entry still
// advances the index.
host::GameObject* take_next_point(const std::vector<host::Ref<host::GameObject>>& points,
                                  int& dest_point, bool draw);

}  // namespace wildlife
