/*
 * Reads the saved level once at start, looks it up in a small table and, when it is listed,
 * switches on the second group and hands the level's speed to its path movers.
 */
#include "wildlife/SharkWaves.h"

#include "game/prefs_keys.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/navigation/path_mover.h"
#include "host/store/prefs.h"

namespace {

struct SharkLevel {
    int level;
    float speed;  // world units per second
};
constexpr SharkLevel kSharkLevels[] = {{11, 7}, {20, 9}};

}  // namespace

float SharkWaves::group2_speed(int level) {
    // Only an exact match counts: level 11 gives 7 and level 20 gives 9, while level 12 falls
    // through to 0, which on_start takes as no change.
    for (const SharkLevel& entry : kSharkLevels) {
        if (entry.level == level) return entry.speed;
    }
    return 0;
}

void SharkWaves::on_start() {
    const float speed = group2_speed(host::prefs().get_int(prefs_keys::Level));
    if (speed <= 0 || !group2) return;
    group2->set_active(true);
    for (const auto& shark : group2->children()) {
        if (auto* path = shark->get<host::PathMover>()) path->speed = speed;
    }
}

namespace {

const host::Reflect<SharkWaves> reflect_sharks_manager = host::Reflect<SharkWaves>("SharksManager")
                                                             .field("group1", &SharkWaves::group1)
                                                             .field("group2", &SharkWaves::group2)
                                                             .required();

}  // namespace
