// The Look and Scatter components: designer data checked like every other component's, and a
// scatter's layout fixed by its seed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/commands/check.h"
#include "host/core/object.h"
#include "host/looks/scatter.h"
#include "host/test_world.h"
#include "support/temp_dir.h"

namespace {

struct BadLook {
    // Spliced into the JSON right after `"type": "`, so it begins with the type's name and that
    // name's closing quote, and goes on with the component's fields. The test adds the brackets
    // that close the component, the object and the lists.
    const char* fields;
    const char* expected;  // a piece of the one problem reported
};

// Each BadLook becomes a test of its own, with a scene file in its own temporary folder.
class LookCheck : public ::testing::TestWithParam<BadLook> {};

TEST_P(LookCheck, IsAnErrorNamingFileObjectAndField) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Looks.json";
    // The stream is a temporary that dies at the end of this statement, which flushes and closes
    // the file before the check reads it.
    std::ofstream(file) << R"({"objects": [{"name": "Tree", "components": [{"type": ")"
                        << GetParam().fields << "}]}]}";
    std::ostringstream out;
    // The check returns 1 when it finds a problem and 0 for a sound file, as the test of a sound
    // look shows.
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("Looks.json"), std::string::npos) << report;
    EXPECT_NE(report.find("Tree"), std::string::npos) << report;
    EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
    // One wrong field gives one problem, with no further ones following from it.
    EXPECT_NE(report.find("1 problem"), std::string::npos) << report;
}

// The fields are raw strings because they hold quotes. The last case has sound values that
// contradict each other: a plane has no footprint, so it cannot block walking.
INSTANTIATE_TEST_SUITE_P(
    Looks, LookCheck,
    ::testing::Values(BadLook{R"(Look", "fields": {"size": [1, -2, 1]})", "size has a negative y"},
                      BadLook{R"(Look", "fields": {"shape": "pyramid"})", "shape"},
                      BadLook{R"(Scatter", "fields": {"size": [-1, 1, 1]})",
                              "size has a negative x"},
                      BadLook{R"(Scatter", "fields": {"count": -5})", "count is -5"},
                      BadLook{R"(Scatter", "fields": {"shape": "tower"})", "shape"},
                      BadLook{R"(Scatter", "fields": {"shape": "plane", "blocks_walking": true})",
                              "blocks nothing"}));

// The parameterised tests register as Looks/LookCheck, so this plain test does not share a suite
// with them. Its size has a 0 for y, which is allowed; negative sizes are what the check refuses.
TEST(LookCheck, ASoundLookPasses) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Looks.json";
    std::ofstream(file)
        << R"({"objects": [{"name": "Tree", "components": [{"type": "Look", "fields": {)"
        << R"("shape": "cone", "size": [1, 0, 2], "color": [0, 1, 0, 1], "motion": "leg"}}]}]})";
    std::ostringstream out;
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 0) << out.str();
}

// Everything but the seed is fixed, so layouts made here differ by the seed alone. The Scatter
// belongs to no object: pieces() needs nothing but its fields.
std::unique_ptr<host::Scatter> scatter(int seed) {
    auto made = std::make_unique<host::Scatter>();
    host::Scatter& s = *made;
    s.seed = seed;
    s.count = 200;
    s.area = {50, 30};
    s.clear_radius = 10;
    return made;
}

TEST(Scatter, TheSameSeedGivesTheSameLayoutAndAnotherSeedAnother) {
    // `auto` keeps the lists by value; the Scatter behind each one is gone when its initialiser
    // ends.
    const auto a = scatter(7)->pieces(), b = scatter(7)->pieces(), c = scatter(8)->pieces();
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].spot, b[i].spot);
        EXPECT_EQ(a[i].scale, b[i].scale);
        // Layouts from two seeds need not have the same length, so c is indexed within its own
        // size.
        if (i < c.size() && a[i].spot != c[i].spot) ++differing;
    }
    EXPECT_GT(differing, 150);
}

TEST(Scatter, PiecesStayInTheAreaOutsideTheClearingWithinTheJitter) {
    const auto made = scatter(3);
    const host::Scatter& s = *made;
    const auto pieces = s.pieces();
    // 200 are asked for but fewer may come out. The clearing covers about 314 of the area's 6000
    // square units, some 5 percent, so more than 150 leaves wide room.
    EXPECT_GT(pieces.size(), 150u);
    for (const auto& p : pieces) {
        // The area holds half extents, with its y along the world's z: x runs from -50 to 50 and z
        // from -30 to 30.
        EXPECT_LE(std::abs(p.spot.x), s.area.x);
        EXPECT_LE(std::abs(p.spot.z), s.area.y);
        // The clearing is measured to the piece's spot; the piece itself may reach into it.
        EXPECT_GE(glm::length(host::Vec2{p.spot.x, p.spot.z}), s.clear_radius);
        EXPECT_GE(p.scale, 1 - s.scale_jitter);
        EXPECT_LE(p.scale, 1 + s.scale_jitter);
    }
}

// One piece on a moved, turned and scaled object: its footprint stands where it is drawn
// (its spot, turn, scale and the object's), as wide as the piece.
class ScatterFootprint : public WorldTest {};

TEST_F(ScatterFootprint, FollowsThePieceItsShapeAndTheObject) {
    load([](host::Scene& s) {
        host::GameObject& o = s.create_object("Rocks");
        o.transform().set_position({10, 2, -4});
        o.transform().set_rotation(host::from_euler({0, 90, 0}));
        o.transform().set_local_scale(host::Vec3(2));
        auto& rocks = o.add<host::Scatter>();
        rocks.count = 1;
        // A zero area puts the piece's spot at the object's origin and zero jitter fixes its scale
        // at 1. The yaw is the one thing left to the seed, so the test reads it back from
        // pieces().
        rocks.area = {0, 0};
        rocks.scale_jitter = 0;
        rocks.shape = host::Look::cylinder;
        rocks.size = {1, 3, 0.5f};
        rocks.offset = {1, 1.5f, 0};
    });
    auto& rocks = *world.scene().find("Rocks")->get<host::Scatter>();
    const auto pieces = rocks.pieces();
    ASSERT_EQ(pieces.size(), 1u);
    const float yaw = pieces[0].yaw;
    // The offset turned by the piece's yaw and the object's quarter turn, then doubled.
    const host::Vec3 along = host::axis_angle(host::kUp, yaw + 90) * host::Vec3(1, 0, 0);
    // The height comes to 2 + 2 × 1.5 = 5, the middle of a piece that is 3 × 2 = 6 tall.
    const host::Vec3 centre = host::Vec3(10, 2, -4) + 2.f * (along + host::Vec3(0, 1.5f, 0));
    auto shapes = rocks.footprints();
    ASSERT_EQ(shapes.size(), 1u);
    const host::WorldShape round = shapes[0];
    EXPECT_EQ(round.kind, host::WorldShape::Kind::Capsule);
    EXPECT_NEAR(round.radius, 1, 1e-4f);  // half the wider side, doubled
    // Standing: from the ground (y 2) to its top (y 8), straight up.
    EXPECT_NEAR(round.a.y - round.radius, 2, 1e-3f);
    EXPECT_NEAR(round.b.y + round.radius, 8, 1e-3f);
    for (const host::Vec3 end : {round.a, round.b}) {
        EXPECT_NEAR(end.x, centre.x, 1e-3f);
        EXPECT_NEAR(end.z, centre.z, 1e-3f);
    }

    // Changed on the live component without loading again: footprints() has to work from the
    // fields as they are now.
    rocks.shape = host::Look::box;
    shapes = rocks.footprints();
    ASSERT_EQ(shapes.size(), 1u);
    const host::WorldShape& box = shapes[0];
    EXPECT_EQ(box.kind, host::WorldShape::Kind::Box);
    EXPECT_NEAR(glm::length(box.center - centre), 0, 1e-3f);
    // Half of each side, doubled by the object's scale, gives back the size itself: 1, 3 and 0.5.
    EXPECT_NEAR(box.half.x, 1, 1e-4f);
    EXPECT_NEAR(box.half.y, 3, 1e-4f);
    EXPECT_NEAR(box.half.z, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::dot(box.axis[0], along), 1, 1e-4f);  // its width turned with it

    rocks.shape = host::Look::plane;
    // No footprint at all, which is why the scene check reports a plane that is set to block
    // walking.
    EXPECT_TRUE(rocks.footprints().empty());
}

}  // namespace
