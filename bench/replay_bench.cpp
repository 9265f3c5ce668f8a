// Replays and input: how fast a recorded run plays back headless, and what feeding the window's
// input costs on the way to the frame that sees it.
//
// Targets: a replay runs at least 500 times real time (game seconds per wall second, the
// `speed` counter), as the autopilot does; an input is seen by the frame it is fed before (the
// `frames_late` counter must read 0) at a cost far below a frame's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "app/autopilot/autopilot.h"
#include "app/replay/recorder.h"
#include "app/replay/replayer.h"
#include "app/session/game_session.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "window/controls/controls.h"

namespace {

// The bot's run through the first two levels of the game, recorded once.
const app::replay::Record& recorded_run() {
    static const app::replay::Record record = [] {
        host::MemoryPrefs store;
        app::AutopilotPlan plan;
        plan.levels = 2;
        std::ostringstream lines;
        app::Autopilot pilot(plan, lines);
        app::FixedPacer pacer;
        app::replay::Recorder recorder(pilot, app::replay::Record{});
        app::SessionConfig config;
        config.scenes = host::SceneFiles::default_folder();
        app::GameSession session(config, store);
        std::string error;
        if (!session.start("Boot", error)) return app::replay::Record{};
        session.run(recorder, pacer);
        return recorder.finish(store.values());
    }();
    return record;
}

void BM_ReplayHeadless(benchmark::State& state) {
    const app::replay::Record& record = recorded_run();
    if (record.frames.empty()) {
        state.SkipWithError("the run could not be recorded");
        return;
    }
    double game = 0, wall = 0;
    for (auto _ : state) {
        host::MemoryPrefs store(record.store);
        app::replay::Replayer replayer(record);
        app::SessionConfig config;
        config.scenes = host::SceneFiles::default_folder();
        app::GameSession session(config, store);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        session.start(record.first_scene, error);
        session.run(replayer, replayer);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += session.world().time().time;
        const auto end = replayer.witness().outcome(replayer.frames_played(), store.values());
        if (!app::replay::compare_outcomes(record.end, end).empty()) {
            state.SkipWithError("the replay did not reach the recorded end");
            return;
        }
    }
    state.counters["speed"] = wall > 0 ? game / wall : 0;
    state.counters["frames"] = static_cast<double>(record.frames.size());
}
BENCHMARK(BM_ReplayHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// A key pressed and let go each frame: handled, fed and stepped; the frame reads it back.
void BM_InputToFrame(benchmark::State& state) {
    host::World world;
    world.register_scene("GamePlay", [](host::Scene& scene, std::string&) {
        scene.create_object("Ground");
        return true;
    });
    world.load_scene_now("GamePlay");
    world.input().define_button("Forward");
    frontend::Controls controls;
    std::uint64_t late = 0;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        controls.handle(frontend::KeyEvent{frontend::Key::w, down});
        controls.before_frame(world);
        world.step();
        if (world.input().button("Forward") != down) ++late;
    }
    state.counters["frames_late"] = static_cast<double>(late);
}
BENCHMARK(BM_InputToFrame);

}  // namespace
