#include "wildlife/corpse.h"

#include "host/core/object.h"
#include "wildlife/AnimalHealth.h"
#include "wildlife/SharedBarHealth.h"

namespace wildlife {

bool is_corpse(const host::GameObject& animal) {
    if (const auto* health = animal.get<AnimalHealth>(); health && health->dead()) return true;
    if (const auto* shared = animal.get<SharedBarHealth>(); shared && shared->dying()) return true;
    return false;
}

}  // namespace wildlife
