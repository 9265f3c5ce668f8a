/*
 * Decides whether an animal is dead from either of its two kinds of health, and passes a death on
 * to its movers as a flag.
 */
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

void mark_corpse(host::GameObject& animal) {
    for (const auto& component : animal.components()) {
        // Other components fail the cast and are skipped.
        if (auto* aware = dynamic_cast<CorpseAware*>(component.get())) aware->corpse_ = true;
    }
}

}  // namespace wildlife
