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
#include <cmath>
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
#include "host/path_mover.h"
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

// The source scenes once the real scene set is there; the hunt fixture until then.
fs::path play_folder() {
    const fs::path real = HUNT_SOURCE_SCENES;
    if (fs::exists(real / "GamePlay.json")) return real;
    return real.parent_path() / "tests" / "fixtures" / "hunt";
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

// A scratch folder for the stress scene's prefab files, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ = fs::temp_directory_path() / ("hunt_bench_" + std::to_string(::getpid()));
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
};

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The animals' prefab files: each a group of one animal with the four points
// of its round (and a predator's territory), so an instance needs only its
// place and its players. Predators patrol and hunt; gazelles keep away, zebras
// run from a near player, deer on a timer; walkers go round on a loop.
void write_animal_prefabs(const ScratchFolder& folder) {
    const std::string points = R"J({"name": "Points", "children": [
        {"name": "P0", "transform": {"position": [-4, 0, -4]}},
        {"name": "P1", "transform": {"position": [4, 0, -4]}},
        {"name": "P2", "transform": {"position": [4, 0, 4]}},
        {"name": "P3", "transform": {"position": [-4, 0, 4]}}]})J";
    const std::string round = R"J(["../Points/P0", "../Points/P1", "../Points/P2", "../Points/P3"])J";
    const std::string bar = R"J({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Health", "components": [{"type": "Slider", "fields": {"max_value": 1000, "value": 1000}}]}]})J";
    auto animal = [&](const std::string& name, const std::string& components) {
        return R"J({"name": ")J" + name + R"J(", "tag": "Flesh", "components": [
            {"type": "BoxVolume", "fields": {"center": [0, 1, 0], "size": [1, 2, 2]}},
            {"type": "NavAgent", "fields": {"speed": 3}},
            {"type": "StateMachine"},
            {"type": "MinimapMarker", "enabled": false},
            {"type": "Health_Bar_Decreas", "fields": {"slider_bar": "./Canvas/Health",
              "getHit_Status": true, "Get_Hit_Duration": 1, "ObjectName": ")J" + name + R"J("}},
            )J" + components + R"J(], "children": [)J" + bar + "]}";
    };
    auto group = [&](const std::string& file, const std::string& members) {
        folder.write("prefabs/" + file + ".json",
                     R"J({"name": ")J" + file + R"J(", "children": [)J" + points + "," + members +
                         "]}");
    };
    group("Bench_Predator",
          animal("Lion", R"J({"type": "SoundSource", "fields": {"clip": "tiger1"}},
            {"type": "Rendom_NevMesh", "fields": {"points": )J" + round + R"J(, "Is_Simple_Patrol": true,
              "Stoping_Distance": 3, "AttackDistance": 2, "Player_Health_Dec_Val": 0}})J") +
              R"J(, {"name": "Territory", "components": [
                {"type": "BoxVolume", "fields": {"is_trigger": true, "size": [30, 6, 30]}},
                {"type": "AreaBoundary", "fields": {"Object_": "../Lion:Rendom_NevMesh"}}]})J");
    group("Bench_Gazelle", animal("Gazelle", R"J({"type": "MoveAway_Script", "fields": {
              "points": )J" + round + R"J(, "AgentSpeed": 5, "stoppingDistance": 12}})J"));
    group("Bench_Zebra", animal("Zebra", R"J({"type": "NavMeshRun", "fields": {"multiplyBy": 6}})J"));
    group("Bench_Deer", animal("Deer", R"J({"type": "ClipPlayer"},
            {"type": "MoveAi", "fields": {"multiplyBy": 6}})J"));
    group("Bench_Walker",
          animal("Walker", R"J({"type": "SimpleNavMove", "fields": {"points": )J" + round + "}}"));
}

// The play scene with `count` animals added on a square of ground 400 units
// wide round the player: a third predators, a third prey of the three kinds,
// a third walkers, every group on its own spot.
std::string stress_scene(const fs::path& folder, int count) {
    Json scene = Json::parse(read_file(folder / "GamePlay.json"));
    std::string fps = "/FpsPlayerRoot", character = "/ThirdPersonController (Player)";
    for (const Json& object : scene["objects"]) {
        for (const Json& c : object.value("components", Json::array())) {
            if (c.value("type", "") != "GameController") continue;
            fps = c["fields"].value("Fps_Player", fps);
            character = c["fields"].value("ThirdpersonPlayer_", character);
        }
    }
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    const float spacing = 400.f / static_cast<float>(side);
    Json herds = Json::array();
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % side) + 0.5f) * spacing - 200;
        const float z = (static_cast<float>(i / side) + 0.5f) * spacing - 200;
        Json group = {{"name", "Group " + std::to_string(i)},
                      {"transform", {{"position", {x, 0, z}}}}};
        const Json players = {{"Fps_Player", fps}, {"Character_Player", character}};
        switch (i % 6) {
            case 0:
            case 3:
                group["prefab"] = "Bench_Predator";
                group["overrides"] = {{"Lion:Rendom_NevMesh", {{"fields", players}}}};
                break;
            case 1:
                group["prefab"] = "Bench_Gazelle";
                group["overrides"] = {{"Gazelle:MoveAway_Script", {{"fields", players}}}};
                break;
            case 2:
                group["prefab"] = "Bench_Walker";
                break;
            case 4:
                group["prefab"] = i % 12 == 4 ? "Bench_Zebra" : "Bench_Deer";
                group["overrides"] = {
                    {i % 12 == 4 ? "Zebra:NavMeshRun" : "Deer:MoveAi",
                     {{"fields", {{"player", character}}}}}};
                break;
            default:
                group["prefab"] = "Bench_Walker";
                break;
        }
        herds.push_back(group);
    }
    scene["objects"].push_back(
        {{"name", "StressGround"},
         {"components", {{{"type", "NavArea"}, {"fields", {{"size", {440, 440}}}}}}}});
    scene["objects"].push_back({{"name", "Herds"}, {"children", herds}});
    return scene.dump();
}

// The player walks a long loop through the herds, so predators engage and
// prey flee as it passes.
void walk_the_player(host::World& world) {
    GameController* controller = world.scene().find_first<GameController>();
    for (host::GameObject* player :
         {controller->Fps_Player.get(), controller->ThirdpersonPlayer_.get()}) {
        if (!player || !player->active_in_hierarchy()) continue;
        auto& mover = player->add<host::PathMover>();
        mover.speed = 6;
        mover.face_motion = false;
        mover.positions = {{-150, 0, -150}, {150, 0, -150}, {150, 0, 150}, {-150, 0, 150}};
    }
}

void StressFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path folder = play_folder();
    ScratchFolder scratch;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder / "prefabs", ec)) {
        fs::copy_file(entry.path(), scratch.path() / "prefabs" / entry.path().filename());
    }
    write_animal_prefabs(scratch);
    LevelRun run(folder, 1);
    run.replace_scene(stress_scene(folder, count), scratch.path() / "prefabs");
    std::string error;
    if (!run.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    walk_the_player(run.world());
    run.world().step_frames(60);
    FrameClock clock(1 << 20);
    int played = 0;
    for (auto _ : state) {
        clock.time([&] { measured_frame(run.world()); });
        if (!run.in_play() || ++played == kPlayWindow) {
            state.PauseTiming();
            played = 0;
            if (!run.start(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            walk_the_player(run.world());
            run.world().step_frames(60);
            state.ResumeTiming();
        }
    }
    clock.report(state);
    state.counters["objects"] = static_cast<double>(run.world().scene().object_count());
    state.SetLabel(folder.filename().string());
}
BENCHMARK(StressFrame)->Arg(2000)->Apply([](auto* b) { frames(b); });

}  // namespace
