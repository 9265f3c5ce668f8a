// The frame budget of real play: the per-frame cost of the whole game logic
// and host (starts, physics steps, frame calls, agents, movers, routines) in
// each level of "GamePlay" once its briefing is done, the same for a stress
// scene of 2,000 animals built from prefab files, heap allocations per frame
// in steady state, and the load time of "GamePlay".
//
// Targets, one core: the heaviest level's median frame under 50 us with zero
// allocations per frame; 2,000 animals under 2 ms a frame; "GamePlay" loads
// in under 30 ms.
//
// The counters: median_us and p99_us of single frames, allocs_per_frame (every
// operator new during the measured frames, divided by their number).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/log.h"
#include "host/prefs.h"
#include "host/process_reset.h"
#include "host/scene_files.h"
#include "host/ui.h"
#include "host/world.h"
#include "play/GameController.h"

// --- counting the heap ------------------------------------------------------------

namespace {
std::uint64_t g_allocations = 0;

void* counted(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* counted_aligned(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    const auto a = static_cast<std::size_t>(align);
    const std::size_t rounded = size == 0 ? a : (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return counted_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) {
    return counted_aligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The source scenes once the real scene set is there; the play fixture until then.
fs::path play_folder() {
    const fs::path real = HUNT_SOURCE_SCENES;
    if (fs::exists(real / "GamePlay.json")) return real;
    return real.parent_path() / "tests" / "fixtures" / "play";
}

// One measured frame; a function of its own so a profiler can collect just these
// (valgrind --toggle-collect='*measured_frame*').
[[gnu::noinline]] void measured_frame(host::World& world) { world.step(); }

// Per-frame samples, kept without touching the heap inside the measured loop.
class FrameClock {
public:
    explicit FrameClock(std::size_t capacity) { samples_.reserve(capacity); }

    template <class Fn>
    void time(Fn&& fn) {
        const std::uint64_t before = g_allocations;
        const auto start = std::chrono::steady_clock::now();
        fn();
        const auto end = std::chrono::steady_clock::now();
        allocations_ += g_allocations - before;
        ++frames_;
        if (samples_.size() < samples_.capacity()) {
            samples_.push_back(static_cast<float>(
                std::chrono::duration<double, std::micro>(end - start).count()));
        }
    }

    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        state.counters["median_us"] = samples_[samples_.size() / 2];
        state.counters["p99_us"] = samples_[samples_.size() * 99 / 100];
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations_) / static_cast<double>(frames_);
    }

private:
    std::vector<float> samples_;
    std::uint64_t allocations_ = 0;
    std::uint64_t frames_ = 0;
};

// A world playing one level of "GamePlay" from the scene files, the way a
// returning player reaches play: through the briefing's OK.
class LevelRun {
public:
    LevelRun(const fs::path& folder, int level) : files_(folder), level_(level) {
        host::reset_process();
        world_ = std::make_unique<host::World>();
        world_->set_prefs(&prefs_);
        files_.install(*world_);
    }
    ~LevelRun() {
        world_.reset();
        host::reset_process();
    }

    host::World& world() { return *world_; }

    // Loads the level and plays through the briefing; false with a reason
    // when the level never comes into play.
    bool start(std::string& error) {
        prefs_.set_int("Level", level_);
        if (!world_->load_scene_now("GamePlay")) {
            error = world_->last_load_error();
            return false;
        }
        GameController* controller = world_->scene().find_first<GameController>();
        if (!controller) {
            error = "no GameController in GamePlay";
            return false;
        }
        // Tutorial first (shown once per level group), then the objective's OK
        // once it has been typed out.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            world_->step();
            for (auto* panel : {controller->Tutorial.get(), controller->Tutorial_First.get()}) {
                if (!panel || !panel->active_in_hierarchy()) continue;
                if (auto* ok = panel->get_in_children<host::Button>()) ok->click();
            }
            host::Button* ok = controller->ObjectiveDialogue_Ok_Btn.get();
            if (ok && ok->accepts_input()) {
                ok->click();
                break;
            }
        }
        if (controller->ObjectiveDialogue && controller->ObjectiveDialogue->active_in_hierarchy()) {
            error = "the objective dialogue never let play start";
            return false;
        }
        // Past the fades and the first choices of every animal.
        world_->step_frames(3 * 60);
        scene_ = &world_->scene();
        return true;
    }

    // Still playing the level it started (no ending has loaded another scene).
    bool in_play() { return &world_->scene() == scene_ && world_->scene().name() == "GamePlay"; }

private:
    host::MemoryPrefs prefs_;
    host::SceneFiles files_;
    int level_;
    std::unique_ptr<host::World> world_;
    const host::Scene* scene_ = nullptr;
};

// Frames measured per play before the level starts over: two minutes, well
// inside every level's countdown, so the steady state is what is measured.
constexpr int kPlayWindow = 2 * 60 * 60;

void GamePlayFrame(benchmark::State& state) {
    const fs::path folder = play_folder();
    const int level = static_cast<int>(state.range(0));
    LevelRun run(folder, level);
    std::string error;
    if (!run.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    FrameClock clock(1 << 20);
    int restarts = 0;
    int played = 0;
    for (auto _ : state) {
        clock.time([&] { measured_frame(run.world()); });
        if (!run.in_play() || ++played == kPlayWindow) {
            // An ending loaded another scene, or the window is over: play the
            // level again, untimed.
            state.PauseTiming();
            played = 0;
            ++restarts;
            if (!run.start(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            state.ResumeTiming();
        }
    }
    clock.report(state);
    state.counters["restarts"] = restarts;
    state.counters["objects"] = static_cast<double>(run.world().scene().object_count());
    state.SetLabel(folder.filename().string());
}
// HUNT_BENCH_FRAMES=N measures exactly N frames per run, for profilers.
benchmark::internal::Benchmark* frames(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond);
    if (const char* n = std::getenv("HUNT_BENCH_FRAMES")) b->Iterations(std::atoll(n));
    return b;
}

BENCHMARK(GamePlayFrame)->DenseRange(1, 20)->Apply([](auto* b) { frames(b); });

// Loading "GamePlay" from its file: read, parse, build, check, and wake every
// object up (the creation calls), as a scene load does; tearing the previous
// scene down is left out.
void GamePlayLoad(benchmark::State& state) {
    const fs::path folder = play_folder();
    host::reset_process();
    host::MemoryPrefs prefs;
    prefs.set_int("Level", 1);
    host::World world;
    world.set_prefs(&prefs);
    host::SceneFiles(folder).install(world);
    world.register_scene("Bench_Empty", [](host::Scene&, std::string&) { return true; });
    for (auto _ : state) {
        if (!world.load_scene_now("GamePlay")) {
            state.SkipWithError(world.last_load_error().c_str());
            break;
        }
        state.PauseTiming();
        world.load_scene_now("Bench_Empty");
        state.ResumeTiming();
    }
    state.SetLabel(folder.filename().string());
    host::reset_process();
}
BENCHMARK(GamePlayLoad)->Unit(benchmark::kMillisecond);

// --- 2,000 animals ------------------------------------------------------------------

// A scratch folder with the stress scene's prefab files, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ = fs::temp_directory_path() /
                ("hunt_bench_" + std::to_string(::getpid()) + "_" + std::to_string(next_++));
        fs::create_directories(path_ / "prefabs");
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void write(const fs::path& relative, const std::string& text) const {
        std::ofstream(path_ / relative) << text;
    }

private:
    fs::path path_;
    static inline int next_ = 0;
};

// Predators patrol a route with a territory volume round them; prey walk
// routes with a body volume; walkers follow waypoints on a path mover.
void write_animal_prefabs(const ScratchFolder& folder) {
    folder.write("prefabs/Predator.json", R"J({"name": "Predator", "tag": "Flesh", "components": [
        {"type": "BoxVolume", "fields": {"size": [1, 1, 2]}},
        {"type": "NavAgent", "fields": {"speed": 3}},
        {"type": "StateMachine"},
        {"type": "SoundSource", "fields": {"clip": "growl"}},
        {"type": "SimpleNavMove"}],
      "children": [
        {"name": "Territory", "components": [
          {"type": "SphereVolume", "fields": {"is_trigger": true, "radius": 6}}]},
        {"name": "Marker", "components": [{"type": "MinimapMarker"}]}]})J");
    folder.write("prefabs/Prey.json", R"J({"name": "Prey", "tag": "Flesh", "components": [
        {"type": "CapsuleVolume"},
        {"type": "NavAgent", "fields": {"speed": 5}},
        {"type": "StateMachine"},
        {"type": "ClipPlayer", "fields": {"clips": ["run"], "default_clip": "run"}},
        {"type": "SimpleNavMove"}],
      "children": [{"name": "Marker", "components": [{"type": "MinimapMarker"}]}]})J");
    folder.write("prefabs/Walker.json", R"J({"name": "Walker", "components": [
        {"type": "SphereVolume"},
        {"type": "PathMover", "fields": {"speed": 2}},
        {"type": "SoundSource", "fields": {"clip": "steps", "loop": true, "play_on_start": true}}]})J");
}

// `count` animals, a third of each kind, spread over a 400 x 400 ground: a
// grid of square routes 10 units wide, a few animals on each, every one
// starting at its own corner and walking on to the next.
std::string stress_scene(int count) {
    constexpr int kSide = 24;  // routes per row
    constexpr float kCell = 16;
    const float corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    auto centre = [&](int route, int axis) {
        const int cell = axis == 0 ? route % kSide : route / kSide;
        return (static_cast<float>(cell) - (kSide - 1) / 2.f) * kCell;
    };
    Json routes = Json::array();
    for (int r = 0; r < kSide * kSide; ++r) {
        Json points = Json::array();
        for (int p = 0; p < 4; ++p) {
            points.push_back({{"name", "P" + std::to_string(p)},
                              {"transform",
                               {{"position",
                                 {centre(r, 0) + corners[p][0], 0, centre(r, 1) + corners[p][1]}}}}});
        }
        routes.push_back({{"name", "R" + std::to_string(r)}, {"children", points}});
    }
    Json animals = Json::array();
    for (int i = 0; i < count; ++i) {
        const int route = i % (kSide * kSide);
        const int corner = (i / (kSide * kSide)) % 4;
        Json points = Json::array();
        for (int k = 1; k <= 4; ++k) {
            points.push_back("/Routes/R" + std::to_string(route) + "/P" +
                             std::to_string((corner + k) % 4));
        }
        Json animal = {
            {"name", "Animal " + std::to_string(i)},
            {"transform",
             {{"position",
               {centre(route, 0) + corners[corner][0], 0, centre(route, 1) + corners[corner][1]}}}}};
        switch (i % 3) {
            case 0:
            case 1:
                animal["prefab"] = i % 3 ? "Prey" : "Predator";
                animal["overrides"] = {{"SimpleNavMove", {{"fields", {{"points", points}}}}}};
                break;
            default:
                animal["prefab"] = "Walker";
                animal["overrides"] = {{"PathMover", {{"fields", {{"points", points}}}}}};
                break;
        }
        animals.push_back(animal);
    }
    const Json scene = {
        {"assets", {{"clips", {{"growl", 1}, {"run", 0.8}, {"steps", 0.5}}}}},
        {"objects",
         {{{"name", "Ground"},
           {"components", {{{"type", "NavArea"}, {"fields", {{"size", {400, 400}}}}}}}},
          {{"name", "Minimap"}, {"components", {{{"type", "Minimap"}}}}},
          {{"name", "Routes"}, {"children", routes}},
          {{"name", "Animals"}, {"children", animals}}}}};
    return scene.dump();
}

void StressFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ScratchFolder folder;
    write_animal_prefabs(folder);
    const std::string text = stress_scene(count);
    host::reset_process();
    {
        host::MemoryPrefs prefs;
        host::World world;
        world.set_prefs(&prefs);
        const fs::path prefabs = folder.path() / "prefabs";
        world.register_scene("Stress", [&](host::Scene& scene, std::string& error) {
            host::SceneProblems problems;
            if (host::SceneFiles::build_text(text, "Stress.json", prefabs, scene, problems)) {
                return true;
            }
            error = problems.front().text();
            return false;
        });
        if (!world.load_scene_now("Stress")) {
            state.SkipWithError(world.last_load_error().c_str());
            return;
        }
        world.step_frames(3 * 60);
        FrameClock clock(1 << 20);
        for (auto _ : state) clock.time([&] { measured_frame(world); });
        clock.report(state);
        state.counters["objects"] = static_cast<double>(world.scene().object_count());
    }
    host::reset_process();
}
BENCHMARK(StressFrame)->Arg(2000)->Apply([](auto* b) { frames(b); });

}  // namespace
