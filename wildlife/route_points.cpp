#include "wildlife/route_points.h"

#include "host/core/check.h"
#include "host/core/world.h"

namespace wildlife {

host::GameObject* take_next_point(const std::vector<host::Ref<host::GameObject>>& points,
                                  int& dest_point, bool draw) {
    const int count = static_cast<int>(points.size());
    if (draw) dest_point = host::world().random_range(0, count);
    if (count == 0) return nullptr;
    HUNT_ASSERT(!draw || (dest_point >= 0 && dest_point < count), "a drawn point outside the list");
    // A designer's index may lie outside the list; it wraps like the advance.
    const int index = ((dest_point % count) + count) % count;
    dest_point = (index + 1) % count;
    return points[index].get();
}

}  // namespace wildlife
