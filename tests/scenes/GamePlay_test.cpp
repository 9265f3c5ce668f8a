// The real play scene, level by level: what a player meets in the first
// seconds after the briefing's OK (nobody is bitten at a start, every agent
// stands on walkable ground), how the rides carry the hunter, and a predator
// chasing the hunter round a tent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/core/process_reset.h"
#include "host/core/world.h"
#include "host/kits/fps_player.h"
#include "host/looks/look.h"
#include "host/looks/scatter.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/navigation.h"
#include "host/navigation/path_mover.h"
#include "host/physics/collider.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/terrain/terrain.h"
#include "host/ui/camera.h"
#include "host/ui/ui.h"
#include "wildlife/LoopWalker.h"
#include "wildlife/Predator.h"

namespace {

class GamePlayScene : public ::testing::Test {
protected:
    // Loads the play scene on `level`, waits out the briefing and presses OK.
    void play(int level) {
        host::reset_process();
        world_.reset();
        prefs_ = std::make_unique<host::MemoryPrefs>();
        prefs_->set_int("Level", level);
        prefs_->set_int("tutorial_first", 1);
        prefs_->set_int("tutorial", 1);
        prefs_->set_string("SelectedCArs", "Pickup_Sniper");
        world_ = std::make_unique<host::World>();
        world_->set_prefs(prefs_.get());
        host::SceneFiles(host::SceneFiles::default_folder()).install(*world_);
        ASSERT_TRUE(world_->load_scene_now("GamePlay"));
        // The longest briefing types out in 7 s; level 6 shows a 4 s report first.
        seconds(level == 6 ? 11 : 7.5);
        host::GameObject* ok = scene().find_including_inactive("ObjectiveOk");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(ok->get<host::Button>()->click()) << "the briefing is not typed out yet";
        seconds(0.1);
    }
    void seconds(double s) { world_->step_frames(static_cast<int>(s * 60 + 0.5)); }
    host::Scene& scene() { return world_->scene(); }
    host::GameObject& hunter() { return *scene().find_including_inactive("FPS Player"); }

    std::unique_ptr<host::MemoryPrefs> prefs_;
    std::unique_ptr<host::World> world_;
};

TEST_F(GamePlayScene, NoLevelStartsInsideAPredatorsReachOrOffTheGround) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        play(level);
        seconds(3);
        for (const Predator* predator : scene().find_all<Predator>()) {
            EXPECT_FALSE(predator->movement)
                << "the hunter starts in the territory of " << predator->object().name();
        }
        EXPECT_EQ(hunter().get<host::fps::Player>()->hit_points, 100);
        for (const host::NavAgent* agent : scene().find_all<host::NavAgent>()) {
            if (!agent->has_destination()) continue;
            EXPECT_TRUE(agent->is_on_navmesh())
                << agent->object().name() << " stands off the ground";
        }
    }
}

TEST_F(GamePlayScene, TheRidesCarryTheHunterAlongTheirRoutes) {
    struct Ride {
        int level;
        const char* vehicle;
        float height;  // of the hunter's feet above the ground while riding
        float travel;  // at least this far in 10 s
    };
    for (const Ride ride : {Ride{9, "JeepMover", 0.35f, 25}, Ride{14, "JeepMover", 0.35f, 25},
                            Ride{10, "Heli", 39, 50}, Ride{16, "Heli", 39, 50}}) {
        SCOPED_TRACE("level " + std::to_string(ride.level));
        play(ride.level);
        ASSERT_EQ(hunter().parent(), scene().find(ride.vehicle));
        const host::Vec3 start = hunter().transform().position();
        seconds(10);
        const host::Vec3 now = hunter().transform().position();
        const host::Terrain* ground = host::terrain_under(*world_, now.x, now.z);
        EXPECT_NEAR(now.y - (ground ? ground->height(now.x, now.z) : 0), ride.height, 0.3f);
        EXPECT_GT(host::distance(start, now), ride.travel);
    }
}

// The scenery of a scene: every scattered piece's shape and every look under the scenery's
// roots, as boxes in the world, with what they belong to.
struct Piece {
    host::WorldShape shape;
    std::string owner;
};
std::vector<Piece> scenery_of(host::Scene& scene) {
    std::vector<Piece> out;
    for (const host::Scatter* s : scene.find_all<host::Scatter>()) {
        if (!s->active_and_enabled()) continue;
        for (host::WorldShape shape : s->footprints()) {
            const host::Terrain* t =
                host::terrain_under(scene.world(), shape.center.x, shape.center.z);
            shape.translate({0, t ? t->relief_at(shape.center.x, shape.center.z) : 0.f, 0});
            out.push_back({shape, s->object().name() + "'s scattered piece"});
        }
    }
    for (const char* root : {"Jungle", "UnderWater"}) {
        host::GameObject* top = scene.find(root);
        std::vector<host::GameObject*> open;
        if (top) open.push_back(top);
        while (!open.empty()) {
            host::GameObject* o = open.back();
            open.pop_back();
            for (const auto& child : o->children()) {
                if (child->active_in_hierarchy()) open.push_back(child.get());
            }
            const host::Frame f = host::world_frame(*o);
            for (const host::Look* look : o->get_all<host::Look>()) {
                host::WorldShape box;
                box.kind = host::WorldShape::Kind::Box;
                box.center = f.point(look->offset);
                const host::Quat turn = f.rotation * host::from_euler(look->rotation);
                box.axis[0] = turn * host::kRight;
                box.axis[1] = turn * host::kUp;
                box.axis[2] = turn * host::kForward;
                box.half = glm::abs(f.scale * look->size) * 0.5f + host::Vec3(0, 0.05f, 0);
                out.push_back({box, o->name() + "'s look"});
            }
        }
    }
    return out;
}

TEST_F(GamePlayScene, EveryLevelStartsLookingOutAtOpenGround) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        play(level);
        host::GameObject* eye = host::main_camera();
        ASSERT_NE(eye, nullptr);
        const host::Vec3 from = eye->transform().position();
        const host::Vec3 ahead = eye->transform().forward();
        const std::vector<Piece> scenery = scenery_of(scene());
        // The middle of the view, out to where a scenery piece would fill a good part of it.
        for (float d = 0.5f; d <= 15; d += 0.25f) {
            const host::Vec3 p = from + ahead * d;
            for (const Piece& piece : scenery) {
                ASSERT_FALSE(host::contains(piece.shape, p))
                    << piece.owner << " fills the view " << d << " ahead";
            }
            const host::Terrain* t = host::terrain_under(*world_, p.x, p.z);
            ASSERT_TRUE(!t || p.y > t->height(p.x, p.z))
                << "the ground fills the view " << d << " ahead";
        }
    }
}

TEST_F(GamePlayScene, UnderWaterTheHunterStandsOnTheSeaFloorWithinReachOfTheSharks) {
    for (int level : {11, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        play(level);
        seconds(2);
        const host::Vec3 at = hunter().transform().position();
        EXPECT_NEAR(at.y, -30, 0.3f);
        int swimming = 0;
        for (const host::PathMover* swimmer : scene().find_all<host::PathMover>()) {
            ++swimming;
            EXPECT_TRUE(swimmer->moving()) << swimmer->object().name();
            // The M19's range, the shortest of the guns.
            EXPECT_LT(host::distance(swimmer->transform().position(), at), 120)
                << swimmer->object().name();
        }
        EXPECT_GE(swimming, level == 11 ? 6 : 11);
    }
}

TEST_F(GamePlayScene, APredatorChasesTheHunterRoundATentWithoutWalkingThroughIt) {
    play(19);
    Predator* tiger = nullptr;
    for (Predator* predator : scene().find_all<Predator>()) {
        if (predator->object().name() == "Tiger (1)") tiger = predator;
    }
    ASSERT_NE(tiger, nullptr);
    // The camp's tent, pitched in the middle of the tiger's territory: a wall
    // of canvas between the two, solid to the navigation mesh.
    const host::Vec3 middle = tiger->object().parent()->transform().position();
    const host::Vec3 tent_size{8, 3, 2};
    host::GameObject& camp = scene().create_object("Camp");
    camp.transform().set_position(middle + host::Vec3(0, 1.5f, 0));
    camp.add<host::BoxVolume>().size = tent_size;
    world_->system<host::Navigation>()->rebuild();
    tiger->transform().set_position(middle + host::Vec3(0, 0, -4));
    hunter().transform().set_position(middle + host::Vec3(0, 0, 4));

    bool entered = false, bit = false;
    float widest = 0;  // how far it went round, sideways
    for (int frame = 0; frame < 15 * 60 && !bit; ++frame) {
        seconds(1.0 / 60);
        const host::Vec3 at = tiger->transform().position() - middle;
        entered =
            entered || (std::fabs(at.x) < tent_size.x / 2 && std::fabs(at.z) < tent_size.z / 2);
        widest = std::max(widest, std::fabs(at.x));
        bit = tiger->attack_Status;
    }
    EXPECT_TRUE(bit) << "the tiger never reached the hunter";
    EXPECT_FALSE(entered) << "the tiger walked through the tent";
    EXPECT_GT(widest, tent_size.x / 2) << "the tiger did not go round the tent";
    EXPECT_LT(host::distance(tiger->transform().position(), hunter().transform().position()),
              tiger->Stoping_Distance + 0.5f);
}

TEST_F(GamePlayScene, EveryLevelsWalkingGroundHoldsTogether) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        play(level);
        EXPECT_EQ(world_->system<host::Navigation>()->mesh().validate(), "");
    }
}

// Where a level-5 hyena was seen thrown 17 m by a 2 cm step: on a tile's side
// beside a tree's cut, from either polygon the agent may still hold there.
TEST_F(GamePlayScene, AStepOnLevelFivesSeamStaysWithinTheStep) {
    play(5);
    const host::NavMesh& mesh = world_->system<host::Navigation>()->mesh();
    const host::Vec3 from{-60.0005f, 0, 134.946f}, to{-60.0003f, 0, 134.967f};
    int tried = 0;
    for (const float side : {-0.002f, 0.f, 0.002f}) {
        const auto spot = mesh.nearest(from + host::Vec3(side, 0, 0), host::Vec3(0.01f, 5, 0.01f),
                                       host::kAllAreas);
        if (!spot) continue;
        ++tried;
        const host::NavMesh::Spot start{host::Vec3(from.x, spot->point.y, from.z), spot->poly};
        const host::NavMesh::Spot moved =
            mesh.move(start, host::Vec3(to.x, spot->point.y, to.z), host::kAllAreas);
        EXPECT_LT(std::hypot(moved.point.x - from.x, moved.point.z - from.z),
                  std::hypot(to.x - from.x, to.z - from.z) + host::NavMesh::kMoveSlack)
            << "answered " << moved.point.x << ", " << moved.point.z;
    }
    EXPECT_GT(tried, 0) << "no ground at the traced point";
}

// Level 14's route jeep crosses open ground between its route points: its
// path keeps to the straight line instead of bending to where the ground's
// tiles happen to be joined (up to 13.7 m off it, between the second and the
// third point).
TEST_F(GamePlayScene, TheRouteJeepsPathOnOpenGroundKeepsToTheStraightLine) {
    play(14);
    const host::GameObject* jeep = scene().find("JeepMover");
    ASSERT_NE(jeep, nullptr);
    const LoopWalker* walker = jeep->get<LoopWalker>();
    const host::NavAgent* agent = jeep->get<host::NavAgent>();
    ASSERT_TRUE(walker && agent);
    ASSERT_GE(walker->points.size(), 3u);
    const host::Navigation& nav = *world_->system<host::Navigation>();
    const auto mask = static_cast<std::uint32_t>(agent->area_mask);
    for (std::size_t i = 0; i < walker->points.size(); ++i) {
        SCOPED_TRACE("from route point " + std::to_string(i));
        const host::Vec3 a = walker->points[i]->transform().position();
        const host::Vec3 b =
            walker->points[(i + 1) % walker->points.size()]->transform().position();
        std::vector<host::Vec3> corners;
        ASSERT_EQ(nav.plan(a, b, mask, corners), host::PathStatus::Complete);
        const auto from = nav.mesh().nearest(a, host::Vec3(1), mask);
        const auto to = nav.mesh().nearest(b, host::Vec3(1), mask);
        ASSERT_TRUE(from && to);
        EXPECT_TRUE(nav.mesh().clear_line(*from, *to, mask)) << "the route crosses open ground";
        const host::Vec2 start{a.x, a.z}, line = host::Vec2{b.x, b.z} - start;
        for (const host::Vec3& c : corners) {
            const host::Vec2 rel = host::Vec2{c.x, c.z} - start;
            const float off = std::fabs(rel.x * line.y - rel.y * line.x) / glm::length(line);
            EXPECT_LT(off, 1) << "a corner at " << c.x << ", " << c.z;
        }
    }
}

// Two minutes of patrol on every level with predators, the hunter waiting at
// the camp: no predator is ever farther from its territory's middle than its
// farthest patrol point and a few metres for the way round a tree. A step the
// mesh answered with a jump across the map used to send some to its edge.
TEST_F(GamePlayScene, APatrolWithTheHunterAtTheCampKeepsEveryPredatorInItsTerritory) {
    constexpr float kWayRound = 5;  // beyond the farthest point, round trees and rocks
    const auto level_distance = [](host::Vec3 a, host::Vec3 b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    };
    int levels = 0;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        play(level);
        struct Watch {
            host::Ref<Predator> predator;
            host::Vec3 middle;
            std::string name;
            float reach = 0;
            float farthest = 0;
            bool drawn = false;  // the ride took the hunter into its territory: it chased
        };
        std::vector<Watch> watched;
        for (Predator* predator : scene().find_all<Predator>()) {
            const host::GameObject* territory = predator->object().parent();
            if (!territory || predator->points.empty() || !predator->active_and_enabled()) {
                continue;
            }
            Watch w{host::Ref<Predator>(predator), territory->transform().position(),
                    predator->object().name()};
            for (const auto& point : predator->points) {
                if (point) {
                    w.reach =
                        std::max(w.reach, level_distance(point->transform().position(), w.middle));
                }
            }
            watched.push_back(w);
        }
        if (watched.empty()) continue;
        ++levels;
        // The route levels carry the hunter off on their ride (past some
        // territories), and end with it.
        const host::Scene* level_scene = &scene();
        int frames = 0;
        for (; frames < 120 * 60; ++frames) {
            world_->step();
            if (&scene() != level_scene) break;
            for (Watch& w : watched) {
                ASSERT_TRUE(w.predator) << w.name << " is gone";
                w.drawn = w.drawn || w.predator->movement;
                if (w.drawn) continue;
                w.farthest = std::max(w.farthest,
                                      level_distance(w.predator->transform().position(), w.middle));
            }
        }
        float longest = 0;
        for (const Watch& w : watched) {
            longest = std::max(longest, w.farthest);
            EXPECT_LE(w.farthest, w.reach + kWayRound)
                << w.name << " went " << w.farthest << " m from its territory's middle";
        }
        EXPECT_GT(frames, 30 * 60) << "the level ended within half a minute";
        std::printf("level %d: the farthest predator went %.1f m from its territory in %d s\n",
                    level, static_cast<double>(longest), frames / 60);
    }
    EXPECT_GT(levels, 10);
}

}  // namespace
