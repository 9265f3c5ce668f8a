// The frame budget of real play: the per-frame cost of the whole game logic
// and host (starts, physics steps, frame calls, agents, movers, routines) in
// each level of "GamePlay" once its briefing is done, the same for stress
// scenes of 500 to 8,000 animals built from prefab files at one density, heap
// allocations per frame in steady state, and the load time of "GamePlay",
// with and without its navigation mesh, and the mesh's build alone.
//
// Targets, one core: the heaviest level's median frame under 50 us; the cost
// of a frame linear in the animals: 2,000 under 1 ms, 8,000 under 4 ms (at
// most 0.5 us an animal); "GamePlay" loads in under 30 ms, its navigation
// mesh included.
//
// Steady frames must not touch the heap: a level or stress size whose
// measured frames allocate at all fails its run with the count (the figures
// are in the message, since a failed run prints no counters).
//
// The counters: median_us and p99_us of single frames, allocs_per_frame (every
// operator new during the measured frames, divided by their number), and for
// the stress scenes us_per_animal (the median frame over the animals).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/world.h"
#include "host/navigation/navigation.h"
#include "host/navigation/path_mover.h"
#include "host/scene/scene_files.h"
#include "host/scene/scene_templates.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "play/PlayController.h"
#include "wildlife/AnimalHealth.h"

// --- counting the heap ------------------------------------------------------------

namespace {
std::uint64_t g_allocations = 0;
// HUNT_BENCH_ALLOC_TRAP=1 stops the program at the first allocation inside a
// measured frame, so a debugger shows who asked.
bool g_measuring = false;
const bool g_trap = std::getenv("HUNT_BENCH_ALLOC_TRAP") != nullptr;

void count_one() {
    ++g_allocations;
    if (g_measuring && g_trap) __builtin_trap();
}

void* counted(std::size_t size) {
    count_one();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* counted_aligned(std::size_t size, std::align_val_t align) {
    count_one();
    const auto a = static_cast<std::size_t>(align);
    const std::size_t rounded = size == 0 ? a : (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count_one();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    count_one();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counted_aligned(size, align);
}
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

// The source tree's scenes.
fs::path play_folder() { return HUNT_SOURCE_SCENES; }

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
        g_measuring = true;
        fn();
        g_measuring = false;
        const auto end = std::chrono::steady_clock::now();
        allocations_ += g_allocations - before;
        ++frames_;
        if (samples_.size() < samples_.capacity()) {
            samples_.push_back(
                static_cast<float>(std::chrono::duration<double, std::micro>(end - start).count()));
        }
    }

    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        state.counters["median_us"] = median_us();
        state.counters["p99_us"] = samples_[samples_.size() * 99 / 100];
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations_) / static_cast<double>(frames_);
    }
    // After report(), which sorts the samples.
    double median_us() const { return samples_.empty() ? 0 : samples_[samples_.size() / 2]; }
    std::uint64_t allocations() const { return allocations_; }
    std::uint64_t frames() const { return frames_; }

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
    // Plays this text as "GamePlay" instead of the folder's file.
    void replace_scene(std::string text, fs::path prefabs) {
        world_->register_scene("GamePlay", [text = std::move(text), prefabs = std::move(prefabs)](
                                               host::Scene& scene, std::string& error) {
            host::SceneProblems problems;
            if (host::SceneFiles::build_text(text, "GamePlay.json", prefabs, scene, problems)) {
                return true;
            }
            error = problems.front().text();
            return false;
        });
    }
    ~LevelRun() {
        world_.reset();
        host::reset_process();
    }

    host::World& world() { return *world_; }
    host::MemoryPrefs& prefs() { return prefs_; }

    // Loads the level and plays through the briefing; false with a reason
    // when the level never comes into play.
    bool start(std::string& error) {
        prefs_.set_int("Level", level_);
        if (!world_->load_scene_now("GamePlay")) {
            error = world_->last_load_error();
            return false;
        }
        PlayController* controller = world_->scene().find_first<PlayController>();
        controller_ = controller;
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
        // Past the fades, the typed captions and the first choices of every
        // animal: the steady state of play.
        world_->step_frames(10 * 60);
        scene_ = &world_->scene();
        if (!in_play()) {
            error = "the level ended before its steady state";
            return false;
        }
        return true;
    }

    // Still playing the level it started: no ending shows its panel or has
    // loaded another scene.
    bool in_play() {
        if (&world_->scene() != scene_ || world_->scene().name() != "GamePlay") return false;
        const host::GameObject* ending = controller_ ? controller_->FailDialogue.get() : nullptr;
        return !(ending && ending->active_in_hierarchy());
    }

private:
    host::MemoryPrefs prefs_;
    host::SceneFiles files_;
    int level_;
    std::unique_ptr<host::World> world_;
    const host::Scene* scene_ = nullptr;
    const PlayController* controller_ = nullptr;
};

// Frames measured per play before the level starts over: two minutes, well
// inside every level's countdown, so the steady state is what is measured.
constexpr int kPlayWindow = 2 * 60 * 60;

// Measures frames of play, one per iteration; an ending, or the end of the
// play window, starts the level again untimed, `settle` running after every
// start.
// Returns the median frame in microseconds, 0 when the run failed; a run whose
// frames allocated fails with the figures.
template <class Settle>
double measure_play(benchmark::State& state, LevelRun& run, Settle settle,
                    const std::string& label) {
    std::string error;
    if (!run.start(error)) {
        state.SkipWithError(error.c_str());
        return 0;
    }
    settle(run.world());
    FrameClock clock(1 << 20);
    int restarts = 0;
    int played = 0;
    for (auto _ : state) {
        clock.time([&] { measured_frame(run.world()); });
        if (!run.in_play() || ++played == kPlayWindow) {
            state.PauseTiming();
            played = 0;
            ++restarts;
            if (!run.start(error)) {
                state.SkipWithError(error.c_str());
                return 0;
            }
            settle(run.world());
            state.ResumeTiming();
        }
    }
    clock.report(state);
    state.counters["restarts"] = restarts;
    state.counters["objects"] = static_cast<double>(run.world().scene().object_count());
    if (clock.allocations() > 0) {
        const std::string failure = label + ": " + std::to_string(clock.allocations()) +
                                    " heap allocations in " + std::to_string(clock.frames()) +
                                    " steady frames (median " + std::to_string(clock.median_us()) +
                                    " us); steady frames must not allocate";
        state.SkipWithError(failure.c_str());
        return 0;
    }
    return clock.median_us();
}

void GamePlayFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    LevelRun run(play_folder(), level);
    measure_play(
        state, run, [](host::World&) {}, "level " + std::to_string(level));
}
// HUNT_BENCH_FRAMES=N measures exactly N frames per run, for profilers.
benchmark::internal::Benchmark* frames(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond);
    if (const char* n = std::getenv("HUNT_BENCH_FRAMES")) b->Iterations(std::atoll(n));
    return b;
}

BENCHMARK(GamePlayFrame)->DenseRange(1, 20)->Apply([](auto* b) { frames(b); });

// Loading "GamePlay" from its file: read, parse, build, check, and wake every
// object up (the creation calls), as a scene load does, and with `with_mesh`
// the navigation mesh, which play builds on the first frame; tearing the
// previous scene down is left out. A level start after the first copies the
// scene from the template its first load kept; with `first` every load is a
// process's first, built from the files.
void load_gameplay(benchmark::State& state, bool with_mesh, bool first = false) {
    LevelRun run(play_folder(), 1);
    run.prefs().set_int("Level", 1);
    host::World& world = run.world();
    world.register_scene("Bench_Empty", [](host::Scene&, std::string&) { return true; });
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            host::scene_file::forget_templates();
            state.ResumeTiming();
        }
        if (!world.load_scene_now("GamePlay")) {
            state.SkipWithError(world.last_load_error().c_str());
            break;
        }
        // Built afresh, as at the first level start; later starts keep it (the same ground).
        if (with_mesh) world.system<host::Navigation>()->rebuild();
        state.PauseTiming();
        world.load_scene_now("Bench_Empty");
        state.ResumeTiming();
    }
}
void GamePlayLoad(benchmark::State& state) { load_gameplay(state, false); }
void GamePlayLoadWithMesh(benchmark::State& state) { load_gameplay(state, true); }
void GamePlayLoadFirst(benchmark::State& state) { load_gameplay(state, false, true); }
BENCHMARK(GamePlayLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(GamePlayLoadFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(GamePlayLoadWithMesh)->Unit(benchmark::kMillisecond);

// The navigation mesh of "GamePlay" alone: gathering its areas and what
// blocks, and building the tiles.
void GamePlayNavMesh(benchmark::State& state) {
    LevelRun run(play_folder(), 1);
    run.prefs().set_int("Level", 1);
    host::World& world = run.world();
    if (!world.load_scene_now("GamePlay")) {
        state.SkipWithError(world.last_load_error().c_str());
        return;
    }
    host::Navigation& nav = *world.system<host::Navigation>();
    for (auto _ : state) nav.rebuild();
    const host::NavMeshStats& stats = nav.mesh().stats();
    state.counters["tiles"] = stats.tiles;
    state.counters["exact_tiles"] = stats.exact_tiles;
    state.counters["polygons"] = stats.polygons;
}
BENCHMARK(GamePlayNavMesh)->Unit(benchmark::kMillisecond);

// --- the stress scenes ---------------------------------------------------------------

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Json at(float x, float z) { return {{"position", {x, 0, z}}}; }

// The ground a stress scene spreads over: 1,000 units wide for 2,000 animals,
// and as wide again for every fourfold, so every size has the same density.
float stress_width(int count) { return 1000.f * std::sqrt(static_cast<float>(count) / 2000.f); }

// The play scene with `count` animals of the game's own prefabs added in
// groups of six on a square of ground stress_width(count) wide round the
// player's start (at the origin), keeping clear of it: a predator in its
// territory, a gazelle with its flight points, a running zebra, and three
// walkers (a herd of two and a buffalo) with their loop.
std::string stress_scene(const fs::path& folder, int count) {
    Json scene = Json::parse(read_file(folder / "GamePlay.json"));
    const char* predators[] = {"LionSV", "Lioness", "Tiger", "Hyena", "Cheetah", "Jaguar"};
    // A few more places than groups: the ones round the player's start stay
    // empty, so play begins in peace.
    const int groups = (count + 5) / 6;
    const int side = static_cast<int>(std::ceil(std::sqrt(groups + 16)));
    const float width = stress_width(count);
    const float spacing = width / static_cast<float>(side);
    Json herds = Json::array();
    int animals = 0;
    for (int g = 0; g < side * side && animals < count; ++g) {
        const float x = (static_cast<float>(g % side) + 0.5f) * spacing - width / 2;
        const float z = (static_cast<float>(g / side) + 0.5f) * spacing - width / 2;
        if (std::hypot(x, z) < 80) continue;
        Json members = Json::array();
        auto room = [&] { return animals < count; };
        auto point = [&](const std::string& name, float x, float z) {
            members.push_back({{"name", name}, {"transform", at(x, z)}});
        };
        if (room()) {
            members.push_back(
                {{"prefab", "Territory"},
                 {"name", "Territory"},
                 {"overrides", {{"AreaBoundary", {{"fields", {{"Object_", "./Predator"}}}}}}},
                 {"children", {{{"prefab", predators[g % 6]}, {"name", "Predator"}}}}});
            ++animals;
        }
        if (room()) {
            for (int k = 0; k < 4; ++k) {
                point(std::string("Flee") + char('A' + k), k % 2 ? 20.f : 10.f, k < 2 ? -6.f : 6.f);
            }
            members.push_back(
                {{"prefab", "Gazelle"}, {"name", "Gazelle"}, {"transform", at(14, 0)}});
            ++animals;
        }
        if (room()) {
            members.push_back({{"prefab", "Zebra"}, {"name", "Zebra"}, {"transform", at(-14, 6)}});
            ++animals;
        }
        if (room()) {
            for (int k = 0; k < 4; ++k) {
                point(std::string("Walk") + char('A' + k), k % 2 ? 12.f : -12.f,
                      k < 2 ? -22.f : -10.f);
            }
            Json walkers = Json::array();
            for (const char* walker : {"ZebraWalker", "GiraffeWalker"}) {
                if (!room()) break;
                walkers.push_back({{"prefab", walker},
                                   {"name", walker},
                                   {"transform", at(walkers.empty() ? -3.f : 3.f, 0)}});
                ++animals;
            }
            members.push_back({{"prefab", "Herd"},
                               {"name", "Herd"},
                               {"transform", at(0, -16)},
                               {"children", walkers}});
        }
        if (room()) {
            members.push_back(
                {{"prefab", "BuffaloWalker"}, {"name", "Buffalo"}, {"transform", at(8, -16)}});
            ++animals;
        }
        herds.push_back({{"name", "Group " + std::to_string(g)},
                         {"transform", at(x, z)},
                         {"children", members}});
    }
    scene["objects"].push_back({{"name", "Herds"}, {"children", herds}});
    return scene.dump();
}

// The player walks a long loop through the herds (four fifths of the ground's
// width on a side), so predators engage and prey flee as it passes.
void walk_the_player(host::World& world, float width) {
    const float r = width * 0.4f;
    PlayController* controller = world.scene().find_first<PlayController>();
    for (host::GameObject* player :
         {controller->Fps_Player.get(), controller->ThirdpersonPlayer_.get()}) {
        if (!player || !player->active_in_hierarchy()) continue;
        auto& mover = player->add<host::PathMover>();
        mover.speed = 6;
        mover.face_motion = false;
        mover.positions = {{-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}};
    }
}

void StressFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path folder = play_folder();
    LevelRun run(folder, 1);
    run.replace_scene(stress_scene(folder, count), folder / "prefabs");
    const float width = stress_width(count);
    const double median = measure_play(
        state, run,
        [width](host::World& world) {
            walk_the_player(world, width);
            world.step_frames(60);
        },
        std::to_string(count) + " animals");
    const auto animals = run.world().scene().find_all<AnimalHealth>().size();
    state.counters["animals"] = static_cast<double>(animals);
    if (median > 0 && animals > 0) {
        state.counters["us_per_animal"] = median / static_cast<double>(animals);
    }
}
BENCHMARK(StressFrame)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Apply([](auto* b) {
    frames(b);
});

}  // namespace
