// 500 navigation agents walking among 500 trigger volumes, with 50 bodies
// flying through them, on one ground plane: the cost of a whole frame.
// Target: under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/core/world.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/physics/body.h"
#include "host/physics/physics.h"

namespace {

using host::Vec3;

constexpr float kField = 300;  // side of the square field, world units

// Every Territory in every world adds to these two totals, so a benchmark that reports them has to
// clear them after its own world is built.
long g_entries = 0;
long g_exits = 0;

// Counts trigger callbacks and does no other work, so its own code adds next to nothing to the
// frame being measured.
class Territory : public host::Component {
public:
    void on_trigger_enter(host::Collider&) override { ++g_entries; }
    void on_trigger_exit(host::Collider&) override { ++g_exits; }
};

// Sends its agent to a new random point on arrival, as a patrol does.
class Roamer : public host::Component {
protected:
    // The agent is looked up once and kept, so the object needs its NavAgent before this runs;
    // on_frame uses the pointer without a check.
    void on_start() override {
        agent_ = object().get<host::NavAgent>();
        next();
    }
    void on_frame() override {
        if (agent_->remaining_distance() < 0.5f) next();
    }

private:
    // Picks x and z between -145 and 145 (300 / 2 - 5), so that a destination stays 5 units inside
    // the edge of the ground.
    void next() {
        const float h = kField / 2 - 5;
        agent_->set_destination(
            {host::world().random_range(-h, h), 0, host::world().random_range(-h, h)});
    }
    host::NavAgent* agent_ = nullptr;
};

// Keeps a flying body inside the field.
class Wrap : public host::Component {
protected:
    void on_frame() override {
        Vec3 p = transform().position();
        // Only the +x edge is tested because build gives the bodies a velocity along +x alone. A
        // body at x = 150.2 goes back to -149.8, keeping its overshoot, and flies through the same
        // rows again.
        if (p.x > kField / 2) {
            p.x -= kField;
            transform().set_position(p);
        }
    }
};

// Builds the field with the given numbers of agents, trigger volumes and bodies, and returns it
// already running. The caller owns the world and must keep it alive while stepping it.
std::unique_ptr<host::World> build(int agents, int triggers, int bodies) {
    auto world = std::make_unique<host::World>();
    world->register_scene("Field", [=](host::Scene& s, std::string&) {
        host::World& w = s.world();
        s.create_object("Ground").add<host::NavArea>().size = {kField, kField};
        s.create_object("PlaneWaterGround").add<host::PlaneSurface>();
        const int per_row = 25;
        const float spacing = kField / per_row;
        for (int i = 0; i < triggers; ++i) {
            host::GameObject& t = s.create_object("Territory " + std::to_string(i));
            // Lays the triggers out row by row, 25 to a row and 12 units apart, each in the middle
            // of its cell. Trigger 27 is in column 2 of row 1: x = -150 + 12 * 2.5 = -120 and z =
            // -150 + 12 * 1.5 = -132.
            t.transform().set_position(
                {-kField / 2 + spacing * (0.5f + static_cast<float>(i % per_row)), 0,
                 -kField / 2 + spacing * (0.5f + static_cast<float>(i / per_row))});
            t.add<Territory>();
            auto& box = t.add<host::BoxVolume>();
            box.size = {6, 4, 6};
            box.is_trigger = true;
        }
        for (int i = 0; i < agents; ++i) {
            host::GameObject& a = s.create_object("Animal " + std::to_string(i));
            const float h = kField / 2 - 5;
            a.transform().set_position({w.random_range(-h, h), 0, w.random_range(-h, h)});
            a.add<host::CapsuleVolume>().center = {0, 1, 0};
            a.add<host::NavAgent>().speed = 5;
            a.add<Roamer>();
        }
        for (int i = 0; i < bodies; ++i) {
            host::GameObject& b = s.create_object("Bird " + std::to_string(i));
            b.transform().set_position({w.random_range(-kField / 2, kField / 2), 1,
                                        w.random_range(-kField / 2, kField / 2)});
            b.add<host::SphereVolume>();
            auto& body = b.add<host::Body>();
            // Without gravity the body holds its height of 1 and its steady speed, so it keeps
            // crossing triggers for as long as the benchmark runs.
            body.use_gravity = false;
            body.velocity = {12, 0, 0};
            b.add<Wrap>();
        }
        return true;
    });
    world->load_scene_now("Field");
    world->step_frames(60);  // past the starts and the first contacts
    return world;
}

void BM_StandInsFrame(benchmark::State& state) {
    auto world = build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                       static_cast<int>(state.range(2)));
    // The 60 warm-up frames inside build have already counted contacts; clearing here leaves only
    // those of the timed loop.
    g_entries = g_exits = 0;
    for (auto _ : state) world->step();
    state.counters["trigger_calls_per_frame"] = benchmark::Counter(
        static_cast<double>(g_entries + g_exits) / static_cast<double>(state.iterations()));
    state.counters["colliders"] = static_cast<double>(host::physics().collider_count());
}
BENCHMARK(BM_StandInsFrame)
    ->ArgNames({"agents", "triggers", "bodies"})
    ->Args({500, 500, 50})
    ->Args({100, 100, 10})
    ->Unit(benchmark::kMicrosecond);

// The physics step alone, every frame.
void BM_PhysicsStep(benchmark::State& state) {
    auto world = build(500, 500, 50);
    // The system is taken from the world once, outside the loop. World::step is not called while
    // timing, so the rest of the frame stays out of the figure.
    host::Physics& physics = *world->system<host::Physics>();
    for (auto _ : state) physics.physics_step(0.02f);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
