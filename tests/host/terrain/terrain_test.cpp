// The terrain is the one source of the ground's height: rays, the character, bodies and walkers
// all meet it where its grid says; its steep ground is left out of walking; its data is checked.
#include "host/terrain/terrain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/commands/check.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/navigation/navigation.h"
#include "host/physics/body.h"
#include "host/physics/character_mover.h"
#include "host/physics/physics.h"
#include "host/test_world.h"
#include "support/temp_dir.h"

namespace {

using host::Vec3;

host::GameObject& feature(host::GameObject& terrain, const char* name, Vec3 at,
                          host::TerrainFeature::Kind kind, float radius, float height,
                          std::vector<Vec3> points = {}) {
    host::GameObject& o = terrain.scene().create_object(name);
    o.set_parent(&terrain, false);
    o.transform().set_position(at);
    auto& f = o.add<host::TerrainFeature>();
    f.kind = kind;
    f.radius = radius;
    f.height = height;
    f.edge = 8;
    f.points = std::move(points);
    return o;
}

// 200 × 200 of rolling ground at height 2, a hill to the east, a ravine to the west.
class TerrainWorld : public WorldTest {
protected:
    void SetUp() override {
        load([](host::Scene& s) {
            host::GameObject& ground = s.create_object("Ground");
            ground.transform().set_position({0, 2, 0});
            auto& t = ground.add<host::Terrain>();
            t.size = {200, 200};
            t.cell = 2;
            t.relief = 1.5f;
            t.wavelength = 40;
            ground.add<host::NavArea>().size = {200, 200};
            feature(ground, "Hill", {50, 0, 0}, host::TerrainFeature::hill, 25, 10);
            feature(ground, "Ravine", {0, 0, 0}, host::TerrainFeature::ravine, 6, -8,
                    {{-50, 0, -60}, {-50, 0, 60}});
            feature(ground, "Camp", {0, 0, 40}, host::TerrainFeature::flat, 8, 0);
        });
        terrain = world.scene().find("Ground")->get<host::Terrain>();
    }

    const host::Terrain* terrain = nullptr;
};

TEST_F(TerrainWorld, ARayCastDownHitsTheGroundAtTheGridsHeight) {
    int hits = 0;
    for (float x = -90; x <= 90; x += 7.3f) {
        for (float z = -90; z <= 90; z += 6.1f) {
            const auto hit = host::physics().ray_cast({x, 60, z}, {0, -1, 0}, 200);
            ASSERT_TRUE(hit) << x << ", " << z;
            EXPECT_NEAR(hit->point.y, terrain->height(x, z), 0.02f) << x << ", " << z;
            EXPECT_EQ(hit->object, &terrain->object());
            EXPECT_GT(hit->normal.y, 0);
            ++hits;
        }
    }
    EXPECT_GT(hits, 600);
    // The relief is there: the hill's top stands well over the base, the ravine's floor below.
    EXPECT_GT(terrain->height(50, 0), 2 + 8);
    EXPECT_LT(terrain->height(-50, 0), 2 - 6);
    EXPECT_NEAR(terrain->height(0, 40), 2, 1e-4f);
    // A slanting ray meets the hill's side, not the ground behind it.
    const auto side = host::physics().ray_cast({0, 4, 0}, glm::normalize(Vec3{1, 0.02f, 0}), 200);
    ASSERT_TRUE(side);
    EXPECT_LT(side->point.x, 50);
    EXPECT_NEAR(side->point.y, terrain->height(side->point.x, side->point.z), 0.05f);
}

TEST_F(TerrainWorld, TheCharacterAndABodyStandOnTheSlope) {
    // Halfway up the hill, where the ground leans.
    const Vec3 at{35, 0, 5};
    ASSERT_LT(terrain->normal(at.x, at.z).y, 0.97f);
    host::GameObject& hunter = world.scene().create_object("Hunter");
    hunter.transform().set_position({at.x, terrain->height(at.x, at.z) + 3, at.z});
    auto& mover = hunter.add<host::CharacterMover>();
    mover.center = {0, 1, 0};
    for (int i = 0; i < 40; ++i) mover.move({0, -0.2f, 0});
    EXPECT_TRUE(mover.is_grounded());
    // The capsule's foot rests on the slope: its lowest point touches the ground's plane, a
    // little above the ground under its middle.
    const Vec3 foot = hunter.transform().position();
    const float ground = terrain->height(foot.x, foot.z);
    EXPECT_GE(foot.y, ground - 0.02f);
    EXPECT_LE(foot.y, ground + 0.25f);

    // A body dropped from above lands there too, and one put under a hill comes up onto it.
    host::GameObject& crate = world.scene().create_object("Crate");
    crate.transform().set_position({at.x, terrain->height(at.x, at.z) - 3, at.z + 4});
    crate.add<host::Body>();
    crate.add<host::SphereVolume>().radius = 0.5f;
    run_seconds(3);
    const Vec3 c = crate.transform().position();
    EXPECT_NEAR(c.y - 0.5f, terrain->height(c.x, c.z), 0.3f);
}

TEST_F(TerrainWorld, WalkersFollowTheReliefAndTheMeshLiesOnTheGround) {
    host::Navigation& nav = host::navigation();
    for (float x = -90; x <= 90; x += 11) {
        for (float z = -90; z <= 90; z += 13) {
            const auto p = nav.sample_position({x, terrain->height(x, z), z}, 3, host::kAllAreas);
            if (!p) continue;  // a ravine's wall
            EXPECT_NEAR(p->y, terrain->height(p->x, p->z), 0.05f) << x << ", " << z;
        }
    }
    // An animal put at the base under the hill walks over it and stays on the ground.
    host::GameObject& deer = world.scene().create_object("Deer");
    deer.transform().set_position({20, 2, 5});
    auto& agent = deer.add<host::NavAgent>();
    agent.speed = 6;
    ASSERT_TRUE(agent.set_destination({80, terrain->height(80, 5), 5}));
    float highest = -1e9f;
    for (int i = 0; i < 60 * 15; ++i) {
        world.step_frames(1);
        const Vec3 p = deer.transform().position();
        ASSERT_NEAR(p.y, terrain->height(p.x, p.z), 0.05f) << "frame " << i;
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(deer.transform().position().x, 80, 0.5f);
    EXPECT_GT(highest, 2 + 6);
}

TEST_F(TerrainWorld, TooSteepGroundIsNotWalkable) {
    // The ravine's walls: a cell of them is steeper than the limit, and the mesh has no ground
    // there.
    EXPECT_FALSE(terrain->walkable(-44.5f, 0));
    EXPECT_TRUE(terrain->walkable(-20, 0));
    host::Navigation& nav = host::navigation();
    const auto on_wall =
        nav.sample_position({-44.5f, terrain->height(-44.5f, 0), 0}, 0.4f, host::kAllAreas);
    EXPECT_FALSE(on_wall);
    // No path crosses it: a walk from one side to the other goes round its end.
    std::vector<Vec3> corners;
    const auto status = nav.plan({-30, terrain->height(-30, 0), 0},
                                 {-70, terrain->height(-70, 0), 0}, host::kAllAreas, corners);
    ASSERT_EQ(status, host::PathStatus::Complete);
    bool round_the_end = false;
    for (const Vec3& c : corners) round_the_end = round_the_end || std::fabs(c.z) > 60;
    EXPECT_TRUE(round_the_end);
}

// Every level loads the same ground again, so a grid is made once per recipe and copied later:
// the copy must be the very grid, and any change of what it is made from must make it afresh.
TEST_F(TerrainWorld, TheSameRecipeGivesTheSameGridAndAnyChangeMakesItAfresh) {
    using Change = std::function<void(host::Terrain&, host::TerrainFeature&)>;
    int made = 0;
    const auto make = [&](const Change& change) -> const host::Terrain& {
        host::GameObject& g = world.scene().create_object("Ground " + std::to_string(++made));
        g.transform().set_position({400, 2, 0});
        auto& t = g.add<host::Terrain>();
        t.size = {60, 60};
        t.cell = 2;
        t.relief = 1.5f;
        t.wavelength = 40;
        auto& hill = *feature(g, "Hill", {410, 0, 0}, host::TerrainFeature::hill, 12, 14)
                          .get<host::TerrainFeature>();
        change(t, hill);
        t.rebuild();  // made when it was enabled, before its hill was there
        return t;
    };
    const auto same = [](const host::Terrain& a, const host::Terrain& b) {
        return a.field().heights == b.field().heights && a.steep_cells() == b.steep_cells() &&
               a.field().origin == b.field().origin && a.field().cell == b.field().cell &&
               a.field().lowest() == b.field().lowest() &&
               a.field().highest() == b.field().highest();
    };
    const host::Terrain& first = make([](auto&, auto&) {});
    ASSERT_GT(first.height(410, 0), 2 + 10);
    ASSERT_FALSE(first.steep_cells().empty());  // the hill's flanks
    EXPECT_TRUE(same(first, make([](auto&, auto&) {})));

    const std::pair<const char*, Change> changes[] = {
        {"seed", [](host::Terrain& t, auto&) { t.seed = 2; }},
        {"relief", [](host::Terrain& t, auto&) { t.relief = 3; }},
        {"wavelength", [](host::Terrain& t, auto&) { t.wavelength = 41; }},
        {"cell", [](host::Terrain& t, auto&) { t.cell = 2.5f; }},
        {"size",
         [](host::Terrain& t, auto&) {
             t.size = {60, 64};
         }},
        {"base",
         [](host::Terrain& t, auto&) {
             t.object().transform().set_position({400, 3, 0});
         }},
        {"place",
         [](host::Terrain& t, auto&) {
             t.object().transform().set_position({401, 2, 0});
         }},
        {"walk slope", [](host::Terrain& t, auto&) { t.walk_slope = 15; }},
        {"feature's place",
         [](auto&, host::TerrainFeature& f) {
             f.object().transform().set_position({412, 0, 0});
         }},
        {"feature's height", [](auto&, host::TerrainFeature& f) { f.height = 15; }},
        {"feature's kind",
         [](auto&, host::TerrainFeature& f) { f.kind = host::TerrainFeature::basin; }},
        {"feature's edge", [](auto&, host::TerrainFeature& f) { f.edge = 3; }},
        {"feature gone", [](auto&, host::TerrainFeature& f) { f.set_enabled(false); }},
    };
    for (const auto& [what, change] : changes) {
        make([](auto&, auto&) {}).field();  // the unchanged grid kept, as a stale answer would be
        const host::Terrain& changed = make(change);
        EXPECT_FALSE(same(first, changed)) << what;
        EXPECT_TRUE(same(changed, make(change))) << what;
    }
}

// A feature shapes the ground as far as its reach (its radius and edge) from its point or line,
// ends included, and leaves the rest as the bare ground is. (A river only deepens: beyond its
// deeper middle the bare ground may already lie lower.)
TEST_F(TerrainWorld, AFeatureShapesTheGroundAsFarAsItsReachAndNoFarther) {
    const auto ground = [&](const char* name, bool with_features) -> const host::Terrain& {
        host::GameObject& g = world.scene().create_object(name);
        g.transform().set_position({-400, 0, 0});
        auto& t = g.add<host::Terrain>();
        t.size = {120, 120};
        t.cell = 1;
        t.relief = 0.5f;  // lower than the river's bed wherever the river deepens it
        if (with_features) {
            feature(g, "Hill", {-430, 0, -30}, host::TerrainFeature::hill, 12, 9);  // reach 20
            feature(
                g, "River", {-400, 0, 0}, host::TerrainFeature::river, 5, -3,
                {{0, 0, 0}, {30, 0, 30}});  // reach 13 round the line from (-400, 0) to (-370, 30)
        }
        t.rebuild();
        return t;
    };
    const host::Terrain& bare = ground("Bare", false);
    const host::Terrain& shaped = ground("Shaped", true);
    int near = 0, far = 0;
    for (float x = -459; x <= -341; x += 1) {
        for (float z = -59; z <= 59; z += 1) {
            const float to_hill = glm::length(host::Vec2{x + 430, z + 30});
            const host::Vec2 p{x + 400, z}, along{30, 30};
            const float t = std::clamp(glm::dot(p, along) / glm::dot(along, along), 0.f, 1.f);
            const float to_river = glm::length(p - along * t);
            const float change = shaped.height(x, z) - bare.height(x, z);
            if (to_hill > 20.05f && to_river > 13.05f) {
                ++far;
                EXPECT_EQ(change, 0) << x << ", " << z;
            } else if (to_hill < 19.5f || to_river < 4) {
                ++near;
                EXPECT_NE(change, 0) << x << ", " << z;
            }
        }
    }
    EXPECT_GT(near, 1000);
    EXPECT_GT(far, 8000);
}

struct BadTerrain {
    const char* json;      // the Ground object's components and children
    const char* expected;  // a piece of the one problem reported
};

class TerrainCheck : public ::testing::TestWithParam<BadTerrain> {};

TEST_P(TerrainCheck, IsAnErrorNamingFileObjectAndField) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Land.json";
    std::ofstream(file) << R"({"objects": [{"name": "Ground", )" << GetParam().json << "}]}";
    std::ostringstream out;
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("Land.json"), std::string::npos) << report;
    EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
    EXPECT_NE(report.find("1 problem"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Terrains, TerrainCheck,
    ::testing::Values(
        BadTerrain{R"("components": [{"type": "Terrain", "fields": {"size": [0, 100]}}])",
                   "size.x is 0"},
        BadTerrain{R"("components": [{"type": "Terrain", "fields": {"size": [3000, 3000],
                   "cell": 1}}])",
                   "too fine"},
        BadTerrain{R"("components": [{"type": "Terrain", "fields": {"relief": -1}}])",
                   "relief is -1"},
        BadTerrain{R"("components": [{"type": "Terrain", "fields": {"cell": 80}}])", "cell is 80"},
        BadTerrain{R"("components": [{"type": "Terrain"}], "children": [{"name": "Far hill",
                   "transform": {"position": [150, 0, 0]}, "components": [{"type":
                   "TerrainFeature", "fields": {"kind": "hill"}}]}])",
                   "Far hill"},
        BadTerrain{R"("components": [{"type": "Terrain"}], "children": [{"name": "River",
                   "components": [{"type": "TerrainFeature", "fields": {"kind": "river",
                   "points": [[0, 0, 0], [0, 0, 130]]}}]}])",
                   "points[1] lies outside the terrain"},
        BadTerrain{R"("components": [{"type": "Terrain"}], "children": [{"name": "Track",
                   "components": [{"type": "TerrainFeature", "fields": {"kind": "track",
                   "points": [[0, 0, 0]]}}]}])",
                   "a line needs at least 2"},
        BadTerrain{R"("children": [{"name": "Hill", "components": [{"type": "TerrainFeature"}]}])",
                   "parent has none"},
        BadTerrain{R"("components": [{"type": "Terrain"}], "children": [{"name": "Hill",
                   "components": [{"type": "TerrainFeature", "fields": {"radius": 0}}]}])",
                   "radius is 0"}));

TEST(TerrainCheck, ASoundTerrainPasses) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Land.json";
    std::ofstream(file) << R"({"objects": [{"name": "Ground", "components": [{"type": "Terrain",
        "fields": {"size": [400, 300], "cell": 4}}], "children": [{"name": "River", "components":
        [{"type": "TerrainFeature", "fields": {"kind": "river", "radius": 10, "height": -2,
        "points": [[-190, 0, 0], [190, 0, 20]]}}]}]}]})";
    std::ostringstream out;
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 0) << out.str();
}

TEST(HeightField, BetweenItsPointsItIsTheTwoTrianglesOfEachCell) {
    host::HeightField f;
    f.origin = {10, 20};
    f.cell = 2;
    f.columns = f.rows = 2;
    f.heights = {0, 4, 2, 8};  // (10,20) (12,20) (10,22) (12,22)
    f.measure();
    EXPECT_FLOAT_EQ(f.height(10, 20), 0);
    EXPECT_FLOAT_EQ(f.height(12, 22), 8);
    // On the diagonal both triangles agree; off it each takes its own corners.
    EXPECT_FLOAT_EQ(f.height(11, 21), 4);
    EXPECT_FLOAT_EQ(f.height(12, 20.5f), 4 + 0.25f * 4);  // low-z triangle: 0, 4, 8
    EXPECT_FLOAT_EQ(f.height(10, 21.5f), 0.75f * 2 + 0);  // high-z triangle: 0, 2, 8
    // Beyond the edges the nearest edge's height holds.
    EXPECT_FLOAT_EQ(f.height(0, 20), 0);
    EXPECT_FALSE(f.covers(9.9f, 21));
    // A ray that starts under the ground does not hit it from inside.
    EXPECT_FALSE(f.ray({11, -1, 21}, {0, 1, 0}, 10));
    const auto down = f.ray({11, 10, 21}, {0, -1, 0}, 20);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 6, 1e-3f);
}

// A ray high over the ground skips the blocks of cells it clears: a table (a 3 x 3 point plateau
// of height 10 on flat ground, inside a block, astride a block's side, at the grid's far edge)
// shows that a ray grazing the plateau or meeting its side meets it where it should, wherever the
// plateau lies, and one just over it does not.
TEST(HeightField, ARayGrazingTheHighestPointsStillMeetsThem) {
    struct Case {
        int columns, rows;  // grid points
        int column, row;    // the plateau's middle point
    };
    const Case cases[] = {
        {65, 65, 4, 4},    // inside the first block
        {65, 65, 9, 9},    // its low corner the first points of the next blocks
        {65, 65, 16, 40},  // astride a side in x, inside in z
        {61, 70, 59, 68},  // at the far corner of a grid whose last blocks are partial
        {5, 5, 2, 2},      // a grid smaller than a block
    };
    for (const Case& c : cases) {
        host::HeightField f;
        f.origin = {-5, 7};
        f.cell = 2;
        f.columns = c.columns;
        f.rows = c.rows;
        f.heights.assign(std::size_t(c.columns) * std::size_t(c.rows), 0);
        for (int r = c.row - 1; r <= c.row + 1; ++r) {
            for (int col = c.column - 1; col <= c.column + 1; ++col) {
                if (col >= 0 && col < c.columns && r >= 0 && r < c.rows) {
                    f.heights[std::size_t(r) * std::size_t(c.columns) + std::size_t(col)] = 10;
                }
            }
        }
        f.measure();
        const float x = f.origin.x + f.cell * float(c.column);
        const float z = f.origin.y + f.cell * float(c.row);
        const std::string where = std::to_string(c.columns) + "x" + std::to_string(c.rows) +
                                  " at " + std::to_string(c.column) + "," + std::to_string(c.row);
        // Along x and along z, level near the top and halfway up, from beyond the grid's low side.
        for (const auto& [d, y] : {std::pair{Vec3{1, 0, 0}, 9.9f}, std::pair{Vec3{0, 0, 1}, 9.9f},
                                   std::pair{Vec3{1, 0, 0}, 6.f}, std::pair{Vec3{0, 0, 1}, 6.f}}) {
            const Vec3 from = d.x > 0 ? Vec3{f.origin.x - 1, y, z} : Vec3{x, y, f.origin.y - 1};
            const auto hit = f.ray(from, d, 1000);
            ASSERT_TRUE(hit) << where;
            const Vec3 p = from + d * hit->distance;
            EXPECT_NEAR(p.y, f.height(p.x, p.z), 1e-3f) << where;
            EXPECT_NEAR(d.x > 0 ? p.x : p.z, (d.x > 0 ? x : z) - f.cell, f.cell) << where;
            EXPECT_FALSE(f.ray(from + Vec3{0, 10.2f - y, 0}, d, 1000)) << where;
        }
        // Straight down onto the plateau and beside it.
        const auto down = f.ray({x, 50, z}, {0, -1, 0}, 100);
        ASSERT_TRUE(down) << where;
        EXPECT_NEAR(down->distance, 40, 1e-3f) << where;
    }
}

}  // namespace
