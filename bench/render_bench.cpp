// What drawing the game costs on this machine's GL (Mesa's llvmpipe here): a whole frame at
// 1280x720 (3D view, screens, finished on the GPU) and the renderer's own CPU work (the view's
// culling and batching plus the screens' layout), for the heaviest land level, an under-water
// level and a scene of 2,000 animals' models on the land of "GamePlay".
//
// Targets: at least 60 frames a second for a level and 30 for the 2,000 animals; the renderer's
// CPU work under 1 ms a frame for a level.
//
// Runs under SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/session/game_session.h"
#include "game/prefs_keys.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "host/ui/ui.h"
#include "window/app/frame_renderer.h"
#include "window/app/offscreen.h"
#include "window/app/shooter.h"
#include "window/screens/screens.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kWidth = 1280, kHeight = 720;

struct Gl {
    std::unique_ptr<window::GlWindow> window;
    window::FrameRenderer frame;
    window::OffscreenTarget target;
};

Gl& gl() {
    static Gl* shared = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* g = new Gl;
        std::string error;
        g->window = window::GlWindow::open({}, error);
        if (!g->window || !g->frame.init(error) || !g->target.init(kWidth, kHeight, error)) {
            fprintf(stderr, "render_bench: %s\n", error.c_str());
            std::exit(1);
        }
        return g;
    }();
    return *shared;
}

struct Level {
    std::unique_ptr<host::World> world;
    host::MemoryPrefs prefs;
};

// "GamePlay" on level `number`, past its briefing, the world run a second more so animals are on
// their way.
std::unique_ptr<Level> level(int number, const fs::path& folder) {
    auto l = std::make_unique<Level>();
    l->world = app::fresh_world(folder, 1);
    l->world->set_prefs(&l->prefs);
    l->prefs.set_int(prefs_keys::Level, number);
    l->prefs.set_int(prefs_keys::unlocking_no_pref, 20);
    l->prefs.set_int(prefs_keys::tutorial_first, 1);  // the help screens were seen before
    l->prefs.set_int(prefs_keys::tutorial, 1);
    if (!l->world->load_scene_now("GamePlay")) {
        fprintf(stderr, "render_bench: %s\n", l->world->last_load_error().c_str());
        std::exit(1);
    }
    // Through the briefing the way a player goes: wait for its OK button, press it.
    for (int frame = 0; frame < 600; ++frame) {
        l->world->step();
        host::GameObject* ok = l->world->scene().find("ObjectiveOk");
        auto* button = ok ? ok->get<host::Button>() : nullptr;
        if (button && button->accepts_input() && button->click()) break;
    }
    if (host::GameObject* eye = host::main_camera();
        eye && eye->get<host::Camera>()->far_clip < 10) {
        fprintf(stderr, "render_bench: level %d is still in its briefing\n", number);
        std::exit(1);
    }
    l->world->step_frames(60);
    return l;
}

// The game's scenes with "GamePlay" given `count` animals made of the species' looks, on a
// grid round the player's start and in front of it, so most of them are in view.
fs::path stress_folder(int count) {
    static const fs::path folder = fs::temp_directory_path() / "hunt-render-bench";
    const fs::path source = HUNT_SOURCE_SCENES;
    fs::create_directories(folder / "prefabs");
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    for (const auto& entry : fs::directory_iterator(source / "prefabs")) {
        fs::copy_file(entry.path(), folder / "prefabs" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    const char* species[] = {"Elephant", "Giraffe", "Zebra", "Gazelle", "LionSV",
                             "Tiger",    "Buffalo", "Hippo", "Cheetah", "Gorilla"};
    // Each species' model: the child its prefab hangs its figure on.
    std::vector<Json> looks;
    for (const char* name : species) {
        std::ifstream in(source / "prefabs" / (std::string(name) + ".json"));
        Json prefab = Json::parse(in);
        Json kept = Json::array();
        for (const Json& child : prefab["children"]) {
            if (child.value("name", "") == "Model") kept.push_back(child);
        }
        looks.push_back(kept);
    }
    std::ifstream in(source / "GamePlay.json");
    Json scene = Json::parse(in);
    Json herd = Json::array();
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % side) - side / 2.f) * 6;
        const float z = 10 + static_cast<float>(i / side) * 6;
        herd.push_back({{"name", "Animal " + std::to_string(i)},
                        {"transform", {{"position", {x, 0, z}}}},
                        {"children", looks[static_cast<std::size_t>(i) % looks.size()]}});
    }
    scene["objects"].push_back({{"name", "Herd"}, {"children", herd}});
    std::ofstream(folder / "GamePlay.json") << scene.dump();
    return folder;
}

void report(benchmark::State& state, std::vector<double>& cpu, const host::World& world,
            const window::FrameRenderer& frame) {
    std::sort(cpu.begin(), cpu.end());
    if (!cpu.empty()) state.counters["render_cpu_us"] = cpu[cpu.size() / 2] * 1e6;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(frame.view().instance_count());
    state.counters["culled"] = static_cast<double>(frame.view().culled_count());
    (void)world;
}

// A whole frame: the view, the screens, drawn and finished by the GPU.
void draw_frames(benchmark::State& state, host::World& world) {
    Gl& g = gl();
    g.target.bind();
    std::vector<double> cpu;
    for (auto _ : state) {
        g.frame.render(world, *g.window, kWidth, kHeight);
        glFinish();
        cpu.push_back(g.frame.last_cpu_seconds());
    }
    report(state, cpu, world, g.frame);
}

void LevelFrame(benchmark::State& state) {
    gl();
    auto l = level(static_cast<int>(state.range(0)), HUNT_SOURCE_SCENES);
    draw_frames(state, *l->world);
}
BENCHMARK(LevelFrame)->Arg(19)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void StressFrame(benchmark::State& state) {
    gl();
    auto l = level(1, stress_folder(static_cast<int>(state.range(0))));
    draw_frames(state, *l->world);
}
BENCHMARK(StressFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer's CPU work alone: building the view (culling, batching) for a level.
void LevelViewBuild(benchmark::State& state) {
    auto l = level(static_cast<int>(state.range(0)), HUNT_SOURCE_SCENES);
    window::SceneView view;
    for (auto _ : state) {
        view.build(*l->world, 16.f / 9.f);
        benchmark::DoNotOptimize(view.instance_count());
    }
    state.counters["instances"] = static_cast<double>(view.instance_count());
}
BENCHMARK(LevelViewBuild)->Arg(19)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void StressViewBuild(benchmark::State& state) {
    auto l = level(1, stress_folder(static_cast<int>(state.range(0))));
    window::SceneView view;
    for (auto _ : state) {
        view.build(*l->world, 16.f / 9.f);
        benchmark::DoNotOptimize(view.instance_count());
    }
    state.counters["instances"] = static_cast<double>(view.instance_count());
}
BENCHMARK(StressViewBuild)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
