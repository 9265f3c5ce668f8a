// The play scene's starts stand on its ground: where a scene has terrain, every start marker the
// play controller places the player, the jeep or the diver at lies over one, so nothing is put
// beyond the ground's edge.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/scene/scene_files.h"
#include "host/terrain/terrain.h"
#include "play/PlayController.h"

namespace {

bool over_a_terrain(const std::vector<const host::Terrain*>& terrains, host::Vec3 at) {
    for (const host::Terrain* t : terrains) {
        const host::Vec3 centre = host::world_frame(t->object()).position;
        if (std::abs(at.x - centre.x) <= 0.5f * t->size.x &&
            std::abs(at.z - centre.z) <= 0.5f * t->size.y) {
            return true;
        }
    }
    return false;
}

const host::SceneRuleRegistration starts_on_ground(
    "play starts on the terrain", [](const host::SceneRuleContext& c) {
        std::vector<const host::Terrain*> terrains;
        for (const host::Terrain* t : c.scene.find_all<host::Terrain>(true)) terrains.push_back(t);
        if (terrains.empty()) return;
        for (const PlayController* play : c.scene.find_all<PlayController>(true)) {
            std::vector<std::pair<const char*, const host::GameObject*>> starts;
            for (const auto& m : play->fps_pos) starts.emplace_back("fps_pos", m.get());
            for (const auto& m : play->jeep_pos) starts.emplace_back("jeep_pos", m.get());
            starts.emplace_back("Under_Water_Pos", play->Under_Water_Pos.get());
            for (const auto& [field, marker] : starts) {
                if (!marker) continue;
                const host::Vec3 at = host::world_frame(*marker).position;
                if (over_a_terrain(terrains, at)) continue;
                c.report(&play->object(), field,
                         "the start \"" + marker->name() + "\" lies outside every terrain (at " +
                             std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
            }
        }
    });

}  // namespace
