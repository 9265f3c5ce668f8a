// The cost of the frame loop: dispatching frame calls and resuming routines.
#include <benchmark/benchmark.h>

#include "host/core/world.h"

namespace {

class Spinner : public host::Component {
public:
    float angle = 0;

protected:
    void on_frame() override { angle += 1.f; }
};

class Idle : public host::Component {};

// Per-frame cost with N components updating; reported per component.
void BM_FrameDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    host::World world;
    world.register_scene("Bench", [count](host::Scene& scene, std::string&) {
        for (int i = 0; i < count; ++i) scene.create_object("o").add<Spinner>();
        // Components without a frame call must cost nothing per frame.
        for (int i = 0; i < count; ++i) scene.create_object("idle").add<Idle>();
        return true;
    });
    world.load_scene_now("Bench");
    world.step_frames(3);
    for (auto _ : state) world.step();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

class Ticker : public host::Component {
public:
    host::Routine every_frame() {
        for (;;) {
            co_await host::next_frame();
            ++resumes;
        }
    }
    host::Routine every_tick(double seconds) {
        for (;;) {
            co_await host::wait(seconds);
            ++resumes;
        }
    }
    static inline long resumes = 0;
};

// Steps a scene of N tickers, each running the routine `start` gives it;
// reported per resume.
template <class Start>
void run_tickers(benchmark::State& state, Start start) {
    const int count = static_cast<int>(state.range(0));
    host::World world;
    std::vector<Ticker*> tickers;
    world.register_scene("Bench", [&](host::Scene& scene, std::string&) {
        for (int i = 0; i < count; ++i) tickers.push_back(&scene.create_object("t").add<Ticker>());
        return true;
    });
    world.load_scene_now("Bench");
    for (Ticker* t : tickers) t->start_routine(start(*t));
    world.step_frames(3);
    Ticker::resumes = 0;
    for (auto _ : state) world.step();
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(Ticker::resumes),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Routines that each wait one frame.
void BM_RoutineResumeNextFrame(benchmark::State& state) {
    run_tickers(state, [](Ticker& t) { return t.every_frame(); });
}
BENCHMARK(BM_RoutineResumeNextFrame)->Arg(10000);

// Routines on timed waits, one due every frame at 60 frames a second.
void BM_RoutineResumeTimedWait(benchmark::State& state) {
    run_tickers(state, [](Ticker& t) { return t.every_tick(1.0 / 60.0); });
}
BENCHMARK(BM_RoutineResumeTimedWait)->Arg(100)->Arg(10000);

}  // namespace

namespace {

// The fixed cost of a frame with nothing to do, to read the figures above against.
void BM_EmptyFrame(benchmark::State& state) {
    host::World world;
    world.register_scene("Bench", [](host::Scene&, std::string&) { return true; });
    world.load_scene_now("Bench");
    for (auto _ : state) world.step();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
