// The parts of SceneView that concern the land and the light: the time of day, the terrains
// and the water surfaces of the scene, and scenery raised onto the terrain.

#include <algorithm>
#include <cmath>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/looks/daylight.h"
#include "host/looks/water.h"
#include "host/terrain/terrain.h"
#include "window/render/scene_view.h"

namespace window {
namespace {

using host::Color;
using host::Vec3;

Color blend(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

void SceneView::gather_landscape(host::World& world) {
    host::terrains_of(world, terrains_);
    waters_.clear();
    const host::Daylight* day = nullptr;
    for (const host::Water* w : world.scene().find_all<host::Water>()) {
        if (w->active_and_enabled()) waters_.push_back(w);
    }
    for (const host::Daylight* d : world.scene().find_all<host::Daylight>()) {
        if (d->active_and_enabled()) day = d;
    }
    ViewSettings& s = settings_;
    s.time = static_cast<float>(world.time().time);
    s.under_water = under_water_sky(world.scene().sky());
    s.plain_sky = world.scene().sky().empty();
    const float hour = day ? std::clamp(day->hour, 5.f, 20.f) : 15.f;
    s.clouds = day ? std::clamp(day->clouds, 0.f, 1.f) : 0.35f;
    s.haze = day ? std::clamp(day->haze, 0.f, 1.f) : 0.3f;

    // The sun climbs from the east at 6 to 60 degrees at half past twelve and sets in the west
    // at 19; below 8 degrees its light turns gold, then red.
    const float arc = std::clamp((hour - 6) / 13, -0.05f, 1.05f);
    const float elevation = std::max(glm::radians(60.f) * std::sin(arc * 3.14159265f), 0.06f);
    const float azimuth = glm::radians(-70.f + 140.f * arc);
    const Vec3 towards_sun{std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                           std::cos(azimuth) * std::cos(elevation) * 0.6f + 0.35f};
    s.light_direction = -glm::normalize(towards_sun);
    const float low = 1 - std::clamp((glm::degrees(elevation) - 4) / 22, 0.f, 1.f);
    const Color day_sun{1, 0.96f, 0.86f, 1}, gold{1, 0.62f, 0.32f, 1};
    s.sun_color = rgb(blend(day_sun, gold, low)) * (1 - 0.35f * low);

    if (s.under_water) {
        s.zenith = {0.25f, 0.6f, 0.68f, 1};
        s.ambient = {0.45f, 0.65f, 0.7f};
        s.sun_color = {0.75f, 0.9f, 0.88f};
        s.light_direction = glm::normalize(Vec3{-0.2f, -1, 0.15f});
        s.surface = 0;
        for (const host::Water* w : waters_) {
            const float y = w->object().transform().position().y;
            if (y > s.eye.y) s.surface = y;
        }
    } else {
        // Dusk pinks the horizon and deepens the zenith; the fog takes the horizon's colour.
        const Color dusk_horizon{0.93f, 0.62f, 0.45f, 1}, dusk_zenith{0.22f, 0.3f, 0.55f, 1};
        const Color day_zenith{0.32f, 0.52f, 0.86f, 1};
        s.sky = blend(s.sky, dusk_horizon, low * 0.9f);
        s.zenith = blend(day_zenith, dusk_zenith, low);
        s.ambient = rgb(blend(Color{0.56f, 0.62f, 0.72f, 1}, Color{0.5f, 0.42f, 0.5f, 1}, low));
    }
}

float SceneView::ground_lift(float x, float z) const {
    for (const host::Terrain* t : terrains_) {
        if (t->covers(x, z)) return t->relief_at(x, z);
    }
    return 0;
}

}  // namespace window
