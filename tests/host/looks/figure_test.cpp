// Figures: a species' skeleton of parts checked like any other scene data, and posed from what
// the animal does: legs that alternate in a walk, a death that falls and then lies still, and a
// model that stays inside what a shot is judged against.
#include "host/looks/figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "app/commands/check.h"
#include "app/session/game_session.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/looks/figure_pose.h"
#include "host/physics/collider.h"
#include "support/temp_dir.h"

namespace {

// One faulty scene object: components is JSON text spliced into the object's component list, so it
// needs its own commas between entries but no outer brackets.
struct BadFigure {
    std::string components;
    std::string expected;  // a piece of the problem reported
};

class FigureCheck : public ::testing::TestWithParam<BadFigure> {};

// The sound base that most cases build on: a figure and one part named "body". Because that name
// is taken, a case can refer to it or clash with it.
constexpr const char* kFigure = R"({"type": "Figure", "fields": {"species": "test"}})";
constexpr const char* kBody = R"({"type": "Part", "fields": {"name": "body", "length": 2}})";

TEST_P(FigureCheck, IsAnErrorNamingFileObjectAndField) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Beasts.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before check_scenes reads it.
    std::ofstream(file) << R"({"objects": [{"name": "Beast", "components": [)"
                        << GetParam().components << "]}]}";
    std::ostringstream out;
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("Beasts.json"), std::string::npos) << report;
    EXPECT_NE(report.find("Beast"), std::string::npos) << report;
    EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
}

// Puts the case's parts after the sound figure and body. With no parts the comma is left out too,
// since a trailing one would make the JSON itself invalid and hide the problem under test.
std::string with_figure(const std::string& parts) {
    return std::string(kFigure) + ", " + kBody + (parts.empty() ? "" : ", " + parts);
}

// Cases that go through with_figure break a part; those that spell out the whole list break the
// figure's own fields or leave it without parts. The duplicate name needs just one more "body", as
// kBody supplies the first, hence "used by 2 parts".
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureCheck,
    ::testing::Values(
        BadFigure{with_figure(R"({"type": "Part", "fields": {"name": "leg", "parent": "hip"}})"),
                  "parent 'hip' of part 'leg' is no part"},
        BadFigure{with_figure(R"({"type": "Part", "fields": {"name": "a", "parent": "b"}}, )"
                              R"({"type": "Part", "fields": {"name": "b", "parent": "a"}})"),
                  "makes a cycle"},
        BadFigure{with_figure(R"({"type": "Part", "fields": {"name": "leg", "length": -1}})"),
                  "length of part 'leg' is -1"},
        BadFigure{
            with_figure(R"({"type": "Part", "fields": {"name": "ear", "girth": [500, 0.1]}})"),
            "girth of part 'ear' is 500"},
        BadFigure{with_figure(R"({"type": "Part", "fields": {"name": "body"}})"),
                  "name 'body' is used by 2 parts"},
        BadFigure{R"({"type": "Figure", "fields": {"pattern": "tartan"}}, )"
                  R"({"type": "Part", "fields": {"name": "body"}})",
                  "pattern"},
        BadFigure{R"({"type": "Figure", "fields": {"gait": "moonwalk"}}, )"
                  R"({"type": "Part", "fields": {"name": "body"}})",
                  "gait"},
        BadFigure{R"({"type": "Figure", "fields": {"pattern": "spots"}}, )"
                  R"({"type": "Part", "fields": {"name": "body"}})",
                  "pattern_count is 0"},
        BadFigure{kFigure, "has no Part"}));

// The species' models, each a root object named after its prefab, in one world.
struct Models {
    // Declared before world so that it is destroyed after it: the directory the world was loaded
    // from stays in place for as long as the world exists.
    test_support::TempDir dir;
    std::unique_ptr<host::World> world;
    explicit Models(const std::vector<std::string>& prefabs) {
        const std::filesystem::path source = HUNT_SOURCE_SCENES;
        // The scene is written next to a copy of the prefabs, so the source folder is not touched.
        // For two names the file reads {"objects": [{"prefab": "A", "name": "A"}, {"prefab": "B",
        // "name": "B"}]}.
        std::filesystem::copy(source / "prefabs", dir.path() / "prefabs");
        std::ofstream scene(dir.path() / "Models.json");
        scene << R"({"objects": [)";
        for (std::size_t i = 0; i < prefabs.size(); ++i) {
            scene << (i ? ", " : "") << R"({"prefab": ")" << prefabs[i] << R"(", "name": ")"
                  << prefabs[i] << R"("})";
        }
        scene << "]}";
        // The stream is still in scope when the world loads the scene, so it must be closed by
        // hand or part of the text could still sit in its buffer.
        scene.close();
        world = app::fresh_world(dir.path(), 1);
        // A fatal ASSERT returns from its function with a value, which a constructor does not
        // allow, so this is an EXPECT that reports the load error.
        EXPECT_TRUE(world->load_scene_now("Models")) << world->last_load_error();
    }
    // The name must be one that was given to the constructor, because the lookup is dereferenced
    // directly. The reference points into world, so the Models object has to outlive it.
    const host::Figure& figure(const std::string& name) const {
        return *world->scene().find(name)->get<host::Figure>();
    }
};

// Models are found by file name, so a new prefab ending in "Model" is covered without a change
// here. The lower bound on the count keeps the test from passing on an empty or wrong folder.
TEST(FigureCheck, EveryModelOfTheGameLoads) {
    std::vector<std::string> models;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(HUNT_SOURCE_SCENES) / "prefabs")) {
        if (e.path().stem().string().ends_with("Model")) models.push_back(e.path().stem().string());
    }
    ASSERT_GE(models.size(), 15u);
    Models loaded(models);
    for (const std::string& name : models) {
        const host::Figure& figure = loaded.figure(name);
        EXPECT_FALSE(figure.species.empty()) << name;
        std::size_t parts = 0;
        for (const auto& c : figure.object().components()) {
            // The comparison adds 1 for a component that is a part and 0 for others. A part
            // missing from joints() would make the two counts differ.
            parts += dynamic_cast<const host::FigurePart*>(c.get()) != nullptr;
        }
        EXPECT_EQ(figure.joints().size(), parts) << name << ": every part hangs in the figure";
    }
}

// The lowest point of a leg: the far end of its last segment, in the object's space.
host::Vec3 foot(const host::Figure& figure, const std::vector<host::PartPose>& poses,
                host::FigurePart::Role leg) {
    const auto& joints = figure.joints();
    // The last match wins, so this relies on joints() listing a leg's segments from the body
    // outward. Poses share the index of their joints. A segment runs along its own +z, which puts
    // its far end at (0, 0, length).
    int last = -1;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        if (joints[i].part->role == leg) last = static_cast<int>(i);
    }
    EXPECT_GE(last, 0);
    const auto& pose = poses[static_cast<std::size_t>(last)];
    return host::Vec3(pose.joint * glm::vec4(0, 0, joints[last].part->length, 1));
}

TEST(FigurePose, AWalkingAnimalsForeFeetAlternateHalfACycleApart) {
    Models models({"ZebraModel", "ElephantModel", "LionModel", "GorillaModel"});
    for (const char* name : {"ZebraModel", "ElephantModel", "LionModel", "GorillaModel"}) {
        SCOPED_TRACE(name);
        const host::Figure& figure = models.figure(name);
        std::vector<host::PartPose> poses;
        host::FigureMotion walk;
        walk.speed = 1.2f;
        // The gap between the two fore feet along the body, taken at phases 0.1 and 0.6. If the
        // feet alternate its sign flips, say 0.2 and then -0.2, so the product is negative. The
        // minimum size for the first gap keeps rounding noise from passing as a step.
        float apart[2];
        for (int half = 0; half < 2; ++half) {
            walk.phase = 0.1f + 0.5f * static_cast<float>(half);
            host::pose_figure(figure, walk, poses);
            apart[half] = foot(figure, poses, host::FigurePart::leg_lf).z -
                          foot(figure, poses, host::FigurePart::leg_rf).z;
        }
        EXPECT_GT(std::fabs(apart[0]), 0.05f);
        EXPECT_LT(apart[0] * apart[1], 0) << "left and right fore feet swap sides";
    }
}

TEST(FigurePose, AFootOnTheGroundMovesBackAtTheBodysSpeed) {
    Models models({"ZebraModel"});
    const host::Figure& figure = models.figure("ZebraModel");
    const float speed = 1.5f;
    const float rate = host::gait_cycles_per_second(figure, speed);
    std::vector<host::PartPose> poses;
    host::FigureMotion m;
    m.speed = speed;
    // The left hind foot is down from phase 0 for the first part of a walk's cycle.
    const float dt = 0.05f;
    m.phase = 0.1f;
    host::pose_figure(figure, m, poses);
    const host::Vec3 a = foot(figure, poses, host::FigurePart::leg_lh);
    // The phase advances by just as much of the cycle as dt covers at this speed, so the foot's
    // displacement divided by dt is a true velocity.
    m.phase += rate * dt;
    host::pose_figure(figure, m, poses);
    const host::Vec3 b = foot(figure, poses, host::FigurePart::leg_lh);
    // A planted foot should move at -1.5 in the body's space, which makes the sum zero. The
    // tolerance is 0.35 * 1.5 = 0.525, so foot velocities between about -2.03 and -0.98 pass.
    const float slide = (b.z - a.z) / dt + speed;  // the ground's speed under the body is -speed
    EXPECT_LT(std::fabs(slide), 0.35f * speed) << "the foot slides over the ground";
}

TEST(FigurePose, ADeadAnimalFallsAndThenNeverMovesAgain) {
    Models models({"GiraffeModel", "SharkModel"});
    for (const char* name : {"GiraffeModel", "SharkModel"}) {
        SCOPED_TRACE(name);
        const host::Figure& figure = models.figure(name);
        std::vector<host::PartPose> alive, falling, lying, later;
        host::FigureMotion m;
        m.time = 30;
        m.speed = 3;
        m.phase = 0.3f;
        host::pose_figure(figure, m, alive);
        // Death time is sampled halfway through the fall and exactly at its end. The end itself
        // already counts as lying still, because the pose taken there is the one compared with the
        // later one.
        m.dead = host::kFigureFallSeconds * 0.5f;
        host::pose_figure(figure, m, falling);
        m.dead = host::kFigureFallSeconds;
        host::pose_figure(figure, m, lying);
        // Later, with the world's time, the gait's phase and the idle life all run on.
        m.time += 40;
        m.dead += 40;
        m.phase = 0.8f;
        // A hit and an attack are set as well, since neither may stir an animal that has finished
        // falling.
        m.hit = 0.1f;
        m.attack = 0.3f;
        host::pose_figure(figure, m, later);
        ASSERT_EQ(lying.size(), later.size());
        for (std::size_t i = 0; i < lying.size(); ++i) {
            // The matrices are compared exactly, without a tolerance, so even a tiny leftover of
            // breathing or swaying fails.
            EXPECT_EQ(lying[i].shape, later[i].shape) << figure.joints()[i].part->name;
        }
        // Without these two checks a figure that ignored death altogether, or dropped in a single
        // jump, could pass as lying still.
        EXPECT_NE(alive[0].shape, falling[0].shape);
        EXPECT_NE(falling[0].shape, lying[0].shape);
    }
}

TEST(FigurePose, EveryAnimalsModelStaysInsideItsCollider) {
    // The real game scene is loaded here rather than Models, because the box to compare with sits
    // on the animal that is the figure's parent.
    auto world = app::fresh_world(HUNT_SOURCE_SCENES, 1);
    ASSERT_TRUE(world->load_scene_now("GamePlay")) << world->last_load_error();
    const auto figures = world->scene().find_all<host::Figure>(true);
    ASSERT_GE(figures.size(), 15u);
    std::set<std::string> species;
    for (const host::Figure* figure : figures) {
        const host::GameObject* animal = figure->object().parent();
        ASSERT_NE(animal, nullptr);
        const auto* box = animal->get<host::BoxVolume>();
        if (!box) continue;  // the player's own figure has no box of its own
        species.insert(figure->species);
        SCOPED_TRACE(figure->species + " in " + animal->name());
        host::Vec3 low, high;
        host::figure_bounds(*figure, low, high);
        // The bounds are in the figure's space and the box is in its parent's, so the figure's
        // local position is added first. With the margin, a box from 0 to 2 in height allows a
        // model from -0.35 to 2.35.
        const host::Vec3 at = figure->object().transform().local_position();
        const host::Vec3 margin{0.35f};
        EXPECT_TRUE(
            glm::all(glm::greaterThanEqual(low + at, box->center - box->size * 0.5f - margin)))
            << low.x << " " << low.y << " " << low.z;
        EXPECT_TRUE(
            glm::all(glm::lessThanEqual(high + at, box->center + box->size * 0.5f + margin)))
            << high.x << " " << high.y << " " << high.z;
    }
    // Distinct species are counted after the figures without a box were skipped, so many copies of
    // one animal, or a scene whose boxes went missing, cannot satisfy the test.
    EXPECT_GE(species.size(), 15u);
}

}  // namespace

namespace {

TEST(FigurePose, ASeatedDriverSitsWithItsThighsForwardAndDoesNotWalk) {
    Models models({"PersonModel"});
    const host::Figure& person = models.figure("PersonModel");
    ASSERT_EQ(person.gait, host::Figure::biped);
    std::vector<host::PartPose> standing, seated, later;
    host::FigureMotion m;
    // A speed that would make a standing figure step is given on purpose: the seated flag has to
    // override it, and the two phases half a cycle apart must give the same leg.
    m.speed = 12;  // the jeep's speed, which the driver's body shares
    m.seated = true;
    host::pose_figure(person, m, seated);
    m.phase = 0.5f;
    host::pose_figure(person, m, later);
    const auto& joints = person.joints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        if (joints[i].part->role != host::FigurePart::leg_lh || joints[i].segment != 0) continue;
        // With w = 0 the matrix turns the segment's +z axis without moving it, leaving a pure
        // direction. Requiring z to exceed the size of y keeps the thigh within 45 degrees of
        // level and pointing ahead.
        const host::Vec3 thigh{seated[i].joint * glm::vec4(0, 0, 1, 0)};
        EXPECT_GT(thigh.z, std::fabs(thigh.y)) << "the thigh points forward, not down";
        EXPECT_EQ(seated[i].shape, later[i].shape) << "a seated driver's legs do not walk";
    }
}

}  // namespace

namespace {

// How far a leg's knee is ahead of its hip, along the body: the hip's swing alone (the knees
// of fore and hind legs bend opposite ways, so their feet differ even in step).
float reach(const host::Figure& figure, const std::vector<host::PartPose>& poses,
            host::FigurePart::Role leg) {
    const auto& joints = figure.joints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        // Unlike foot, this stops at the first match, the leg's upper segment. Its far end is the
        // knee, and column 3 of its joint matrix is the hip, so the result is negative when the
        // knee is behind the hip.
        if (joints[i].part->role != leg) continue;
        const glm::vec4 knee = poses[i].joint * glm::vec4(0, 0, joints[i].part->length, 1);
        return knee.z - poses[i].joint[3].z;
    }
    ADD_FAILURE() << "no leg";
    return 0;
}

struct GaitCase {
    const char* model;
    float speed;     // metres a second
    bool diagonals;  // left hind with right fore, right hind with left fore, as in a trot
};

class FigureGait : public ::testing::TestWithParam<GaitCase> {};

TEST_P(FigureGait, TheSpeedChoosesTheGait) {
    Models models({GetParam().model});
    const host::Figure& figure = models.figure(GetParam().model);
    using R = host::FigurePart;
    // The order matters below: indices 0 and 3 form one diagonal pair, 2 and 1 the other.
    constexpr R::Role kLegs[] = {R::leg_lh, R::leg_lf, R::leg_rh, R::leg_rf};
    std::vector<host::PartPose> poses;
    host::FigureMotion m;
    host::pose_figure(figure, m, poses);
    float standing[4];
    // Legs may stand at a slant that differs from fore to hind, so each swing is measured from its
    // own resting reach.
    for (int l = 0; l < 4; ++l) standing[l] = reach(figure, poses, kLegs[l]);
    m.speed = GetParam().speed;
    float worst = 0, moved = 0;
    for (int k = 0; k < 8; ++k) {
        m.phase = static_cast<float>(k) / 8;
        host::pose_figure(figure, m, poses);
        float step[4];  // each knee's swing from where it stands
        for (int l = 0; l < 4; ++l) step[l] = reach(figure, poses, kLegs[l]) - standing[l];
        // Keeps the largest mismatch within either diagonal pair over eight evenly spaced phases,
        // so legs that happen to meet at one instant do not count as moving together.
        worst = std::max({worst, std::fabs(step[0] - step[3]), std::fabs(step[2] - step[1])});
        moved = std::max(moved, std::fabs(step[0]));
    }
    // Both limits below scale with this swing, so it must be clearly above zero first. With a
    // swing of 0.4, a trot must keep the mismatch under 0.1 and other gaits must exceed 0.2.
    ASSERT_GT(moved, 0.05f) << "the legs step";
    if (GetParam().diagonals) {
        EXPECT_LT(worst, 0.25f * moved) << "diagonal feet move together";
    } else {
        EXPECT_GT(worst, 0.5f * moved) << "diagonal feet move apart";
    }
}

// The zebra appears at three speeds, and just the middle one pairs the diagonals, so the result
// cannot come from the model alone. The lion and the elephant show that a middling speed does not
// mean a trot for them.
INSTANTIATE_TEST_SUITE_P(Figures, FigureGait,
                         ::testing::Values(GaitCase{"ZebraModel", 1.2f, false},   // walk
                                           GaitCase{"ZebraModel", 3.f, true},     // trot
                                           GaitCase{"ZebraModel", 12.f, false},   // gallop
                                           GaitCase{"LionModel", 5.f, false},     // bound
                                           GaitCase{"ElephantModel", 6.f, false}  // amble
                                           ));

}  // namespace
