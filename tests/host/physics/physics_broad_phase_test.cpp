// The grid broad phase finds the same pairs in the same order as the sweep
// along x: every report, in order, and every body's resting place agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/text.h"
#include "host/navigation/path_mover.h"
#include "host/physics/body.h"
#include "host/physics/physics.h"
#include "host/test_world.h"
#include "support/contact_ears.h"

namespace {

using host::Vec3;

using Ears = test_support::ContactEars;

// A small fixed generator: both runs must build the very same scene.
struct Dice {
    std::uint32_t state = 12345;
    float roll(float lo, float hi) {
        // Unsigned arithmetic wraps at 32 bits, so the sequence repeats exactly. The top 24 bits,
        // which a float holds without rounding, are divided by 2^24 to give a fraction from 0 to
        // just under 1, then stretched over lo to hi. Each roll advances the state, so adding,
        // dropping or reordering one changes everything built after it.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Kinds cycle through box, sphere and capsule; the base reference lets the caller set is_trigger
// whatever the shape.
host::Collider& add_shape(host::GameObject& o, int kind, float size) {
    switch (kind % 3) {
        case 0: {
            auto& box = o.add<host::BoxVolume>();
            box.size = Vec3(size, 1, size * 0.5f);
            return box;
        }
        case 1: {
            auto& sphere = o.add<host::SphereVolume>();
            sphere.radius = size * 0.5f;
            return sphere;
        }
        default: {
            auto& capsule = o.add<host::CapsuleVolume>();
            capsule.radius = size * 0.25f;
            return capsule;
        }
    }
}

// How many of the walkers are triggers themselves (every nth) and how many
// bodies fall: with few of either, what never moves is tested against just
// those instead of the grid.
struct Mix {
    int trigger_every;
    int rocks;
};

// Walkers crossing triggers of every size (one far wider than the grid
// takes), falling bodies knocking into each other on an endless floor,
// posts that never move standing in the triggers, and colliders that start
// at the same x.
void build(host::Scene& scene, Mix mix) {
    Dice dice;
    scene.create_object("Floor").add<host::PlaneSurface>();
    for (int i = 0; i < 160; ++i) {
        host::GameObject& o = scene.create_object("Walker " + std::to_string(i));
        const float x = i % 10 == 0 ? 5.f : dice.roll(-60, 60);
        o.transform().set_position({x, 1, dice.roll(-60, 60)});
        o.add<Ears>();
        add_shape(o, i, dice.roll(0.5f, 3)).is_trigger = i % mix.trigger_every == 0;
        auto& mover = o.add<host::PathMover>();
        mover.speed = dice.roll(2, 12);
        mover.positions = {{dice.roll(-60, 60), 1, dice.roll(-60, 60)},
                           {dice.roll(-60, 60), 1, dice.roll(-60, 60)}};
    }
    for (int i = 0; i < 60; ++i) {
        host::GameObject& o = scene.create_object("Zone " + std::to_string(i));
        const float x = i % 6 == 0 ? 5.f : dice.roll(-60, 60);
        o.transform().set_position({x, 1, dice.roll(-60, 60)});
        o.add<Ears>();
        add_shape(o, i, i % 20 == 0 ? 50.f : dice.roll(1, 8)).is_trigger = true;
    }
    host::GameObject& all = scene.create_object("Everywhere");
    all.add<Ears>();
    all.add<host::BoxVolume>().size = Vec3(500, 20, 500);
    all.get<host::BoxVolume>()->is_trigger = true;
    for (int i = 0; i < 40; ++i) {
        host::GameObject& o = scene.create_object("Post " + std::to_string(i));
        o.transform().set_position({dice.roll(-60, 60), 1, dice.roll(-60, 60)});
        o.add<Ears>();
        add_shape(o, i, dice.roll(0.5f, 4));
    }
    for (int i = 0; i < mix.rocks; ++i) {
        host::GameObject& o = scene.create_object("Rock " + std::to_string(i));
        o.transform().set_position({dice.roll(-8, 8), dice.roll(1, 12), dice.roll(-8, 8)});
        o.add<Ears>();
        add_shape(o, i, dice.roll(0.5f, 2));
        o.add<host::Body>().velocity = {dice.roll(-3, 3), 0, dice.roll(-3, 3)};
    }
}

std::vector<std::string> run(std::size_t grid_from, Mix mix) {
    std::vector<std::string> lines;
    Ears::journal = &lines;
    {
        host::World world;
        world.system<host::Physics>()->grid_from = grid_from;
        world.register_scene("Test", [mix](host::Scene& scene, std::string&) {
            build(scene, mix);
            return true;
        });
        EXPECT_TRUE(world.load_scene_now("Test"));
        world.step_frames(120);
        // Some walkers stop for good, in triggers or not: from now on only
        // the overlaps they already have count (the pairs of two colliders
        // that never move).
        for (int i = 1; i < 160; i += 4) {
            host::GameObject* walker = world.scene().find("Walker " + std::to_string(i));
            world.destroy(*walker->get<host::PathMover>());
        }
        world.step_frames(120);
        EXPECT_EQ(world.system<host::Physics>()->validate(), "");
        // Some leave in the middle of their overlaps: the books still agree.
        for (int i = 0; i < 60; i += 3) {
            world.destroy(*world.scene().find("Zone " + std::to_string(i)));
        }
        world.step_frames(30);
        EXPECT_EQ(world.system<host::Physics>()->validate(), "");
        world.scene().visit([&](host::GameObject& o) {
            if (o.get<host::Body>()) {
                lines.push_back(o.name() + " at " + host::text(o.transform().position().x) + " " +
                                host::text(o.transform().position().y) + " " +
                                host::text(o.transform().position().z));
            }
            return true;
        });
    }
    Ears::journal = nullptr;
    return lines;
}

bool mentions(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& line : lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST(PhysicsBroadPhase, TheGridReportsExactlyWhatTheSweepDoes) {
    for (const Mix mix : {Mix{7, 40}, Mix{40, 6}}) {
        SCOPED_TRACE("triggers every " + std::to_string(mix.trigger_every) + ", " +
                     std::to_string(mix.rocks) + " rocks");
        const auto swept = run(SIZE_MAX, mix);
        const auto gridded = run(0, mix);
        ASSERT_GT(swept.size(), 500u);
        for (const char* kind : {" enter ", " exit ", " hit ", "Everywhere enter", " at "}) {
            EXPECT_TRUE(mentions(swept, kind)) << kind;
        }
        ASSERT_EQ(swept.size(), gridded.size());
        for (std::size_t i = 0; i < swept.size(); ++i) {
            ASSERT_EQ(swept[i], gridded[i]) << "line " << i;
        }
    }
}

}  // namespace
