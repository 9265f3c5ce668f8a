// The land and the light as a person sees them, on pictures drawn offscreen: the sun's shadows
// fall where the sun says, the terrain is drawn at the heights the physics knows, and a
// scattered tree stands on the ground.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/session/game_session.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/looks/scatter.h"
#include "host/store/prefs.h"
#include "host/terrain/terrain.h"
#include "support/temp_dir.h"
#include "window/app/shooter.h"
#include "window/render/scene_view.h"
#include "window/shared_shooter.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;

// A post on level ground in the afternoon sun, seen from above and behind.
const char* kSunnyScene = R"({
  "sky": "JungleSky",
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "transform": {"position": [0, 22, -22], "rotation": [40, 0, 0]},
     "components": [{"type": "Camera", "fields": {"far_clip": 300}}]},
    {"name": "Day", "components": [{"type": "Daylight", "fields": {"hour": 15, "haze": 0}}]},
    {"name": "Ground", "components": [{"type": "Terrain", "fields": {"size": [120, 120],
     "cell": 2, "relief": 0, "grass": [0.7, 0.62, 0.35, 1], "dry": [0.7, 0.62, 0.35, 1]}}]},
    {"name": "Post", "components": [{"type": "Look", "fields": {"shape": "box",
     "size": [1.5, 10, 1.5], "offset": [0, 5, 0], "color": [0.5, 0.3, 0.2, 1]}}]}
  ]
})";

struct Sunny {
    test_support::TempDir dir;
    std::unique_ptr<host::World> world;
    host::MemoryPrefs prefs;
    window::Picture picture;
    window::SceneView view;
};

std::unique_ptr<Sunny> sunny(const char* scene) {
    auto s = std::make_unique<Sunny>();
    std::ofstream(s->dir.path() / "Sunny.json") << scene;
    s->world = app::fresh_world(s->dir.path(), 1);
    s->world->set_prefs(&s->prefs);
    EXPECT_TRUE(s->world->load_scene_now("Sunny")) << s->world->last_load_error();
    s->world->step_frames(2);
    std::string error;
    s->picture = test_support::shared_shooter().shoot(*s->world, kWidth, kHeight, error);
    EXPECT_FALSE(s->picture.rgba.empty()) << error;
    s->view.build(*s->world, float(kWidth) / kHeight);
    return s;
}

float brightness(const window::Picture& p, host::Vec2 at) {
    float sum = 0;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const unsigned char* px = p.at(int(at.x) + dx, int(at.y) + dy);
            sum += px[0] + px[1] + px[2];
            ++n;
        }
    }
    return sum / n;
}

TEST(Landscape, AnObjectInTheSunCastsItsShadowOnTheGroundAndNowhereElse) {
    const auto s = sunny(kSunnyScene);
    const host::Vec3 light = glm::normalize(s->view.settings().light_direction);
    ASSERT_LT(light.y, -0.2f);
    // Halfway up the post, followed down the sunlight to the ground; and the same spot mirrored
    // to the post's sunny side, and one far off to the side.
    const host::Vec3 reach = light * (5 / -light.y);
    const host::Vec3 in_shadow{reach.x, 0, reach.z};
    const host::Vec3 sunny_side{-reach.x, 0, -reach.z};
    const host::Vec3 aside{reach.z * 1.5f, 0, -reach.x * 1.5f};
    host::Vec2 a, b, c;
    ASSERT_TRUE(s->view.project(in_shadow, kWidth, kHeight, a));
    ASSERT_TRUE(s->view.project(sunny_side, kWidth, kHeight, b));
    ASSERT_TRUE(s->view.project(aside, kWidth, kHeight, c));
    const float shade = brightness(s->picture, a), sun = brightness(s->picture, b);
    const float off = brightness(s->picture, c);
    EXPECT_LT(shade, sun * 0.8f) << "shadow " << shade << ", sun " << sun;
    EXPECT_NEAR(off, sun, sun * 0.08f) << "aside " << off << ", sun " << sun;
}

TEST(Landscape, TheGroundIsDrawnWhereThePhysicsHasItAndAScatteredTreeStandsOnIt) {
    // A hill under the camera's gaze: the picture's middle shows ground, at the height a ray
    // finds; a scattered piece stands at the terrain's height, not at the base.
    const char* hill = R"({
      "sky": "JungleSky",
      "objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 6, -30], "rotation": [5, 0, 0]},
         "components": [{"type": "Camera", "fields": {"far_clip": 300}}]},
        {"name": "Ground", "components": [{"type": "Terrain", "fields": {"size": [120, 120],
         "cell": 2, "relief": 0}}], "children": [{"name": "Hill", "components": [{"type":
         "TerrainFeature", "fields": {"kind": "hill", "radius": 20, "height": 12}}]}]},
        {"name": "Trees", "components": [{"type": "Scatter", "fields": {"seed": 3, "count": 30,
         "area": [25, 25], "shape": "cylinder", "size": [0.4, 4, 0.4], "offset": [0, 2, 0]}}]}
      ]
    })";
    const auto s = sunny(hill);
    const host::Terrain* t = s->world->scene().find("Ground")->get<host::Terrain>();
    const unsigned char* middle = s->picture.at(kWidth / 2, kHeight / 2);
    const host::Color sky = s->view.settings().sky;
    EXPECT_GT(std::abs(middle[2] - sky.b * 255) + std::abs(middle[0] - sky.r * 255), 60)
        << "the hill does not show";
    const auto& trunks = s->view.instances(host::Look::cylinder);
    ASSERT_FALSE(trunks.empty());
    for (const window::Instance& i : trunks) {
        const host::Vec3 centre{i.model[12], i.model[13], i.model[14]};
        const float foot =
            centre.y - 0.5f * glm::length(host::Vec3{i.model[4], i.model[5], i.model[6]});
        EXPECT_NEAR(foot, t->height(centre.x, centre.z), 0.05f);
    }
}

}  // namespace
