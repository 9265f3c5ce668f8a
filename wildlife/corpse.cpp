/*
 * Asks whichever of the two health components the animal carries, afresh on each call; an object
 * with neither counts as alive.
 */
#include "wildlife/corpse.h"

#include "host/core/object.h"
#include "wildlife/Health_Bar_Decreas.h"
#include "wildlife/Health_Bar_Decreas1.h"

namespace wildlife {

bool is_corpse(const host::GameObject& animal) {
    if (const auto* health = animal.get<Health_Bar_Decreas>(); health && health->dead())
        return true;
    if (const auto* shared = animal.get<Health_Bar_Decreas1>(); shared && shared->dying())
        return true;
    return false;
}

}  // namespace wildlife
