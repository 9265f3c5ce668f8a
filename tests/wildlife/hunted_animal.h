#pragma once
// The health a hunted animal carries in the scenes, for tests that build
// their animals in code: a canvas under the animal holding a full slider of
// [0, max], and a AnimalHealth on it that reacts to hits for one second.

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/ui/ui.h"
#include "wildlife/AnimalHealth.h"

namespace test_support {

inline AnimalHealth& give_health_bar(host::GameObject& animal, float max = 100) {
    host::Scene& scene = animal.scene();
    host::GameObject& canvas = scene.create_object("Canvas", &animal);
    canvas.add<host::Canvas>();
    auto& bar = scene.create_object("Bar", &canvas).add<host::Slider>();
    bar.set_max(max);
    bar.set_value(max);
    auto& health = animal.add<AnimalHealth>();
    health.slider_bar = &bar;
    health.getHit_Status = true;
    health.Get_Hit_Duration = 1;
    return health;
}

}  // namespace test_support
