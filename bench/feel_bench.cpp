// What the window's feel costs a frame of play on the heaviest land level: the controls' feed
// (aim, zoom, sway included) and the sound (sources followed, shots, the animals' calls, one
// frame's mix), each frame after the world's step. Target: no allocation in a steady frame
// (allocs_per_frame 0; a run that allocates fails with the count) and well under a millisecond.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "app/session/game_session.h"
#include "game/prefs_keys.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "play/PlayController.h"
#include "window/controls/controls.h"
#include "window/sound/mixer.h"
#include "window/sound/sound_system.h"

namespace {
std::uint64_t g_allocations = 0;
std::uint64_t g_in_controls = 0;
bool g_counting = false;
bool g_steady = false;
// HUNT_BENCH_ALLOC_TRAP=1 stops the program at the first allocation of a measured frame, so a
// debugger shows who asked.
const bool g_trap = std::getenv("HUNT_BENCH_ALLOC_TRAP") != nullptr;
void* counted(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (g_counting && g_steady && g_trap) __builtin_trap();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kLevel = 19;  // the heaviest land level
constexpr int kFrameSamples = frontend::kSampleRate / 60;

void FeelFrame(benchmark::State& state) {
    host::MemoryPrefs prefs;
    auto world = app::fresh_world(HUNT_SOURCE_SCENES, 1);
    world->set_prefs(&prefs);
    prefs.set_int(prefs_keys::unlocking_no_pref, kLevel);
    prefs.set_int("Level", kLevel);
    prefs.set_int("tutorial", 1);
    prefs.set_int("tutorial_first", 1);
    if (!world->load_scene_now("GamePlay")) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    auto* controller = world->scene().find_first<PlayController>();
    for (int i = 0; i < 60 * 60 && controller; ++i) {
        world->step();
        host::Button* ok = controller->ObjectiveDialogue_Ok_Btn.get();
        if (ok && ok->accepts_input()) {
            ok->click();
            break;
        }
    }
    frontend::Mixer mixer;
    frontend::SoundSystem sounds(mixer);
    frontend::Controls controls;
    std::vector<float> out(kFrameSamples * frontend::kChannels);
    auto frame = [&] {
        g_counting = true;
        const std::uint64_t before = g_allocations;
        controls.before_frame(*world);
        g_in_controls += g_allocations - before;
        g_counting = false;
        world->step();
        g_counting = true;
        sounds.after_frame(*world);
        mixer.mix(out.data(), kFrameSamples);
        g_counting = false;
    };
    // The steady state: past the fades, every animal heard of and its clips made.
    for (int i = 0; i < 30 * 60; ++i) frame();
    g_allocations = 0;
    g_in_controls = 0;
    g_steady = true;
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(g_allocations) / static_cast<double>(frames) : 0;
    state.counters["voices"] = static_cast<double>(mixer.voices());
    if (g_allocations > 0) {
        state.SkipWithError(("steady frames allocated " + std::to_string(g_allocations) +
                             " times in " + std::to_string(frames) + " frames (the controls " +
                             std::to_string(g_in_controls) + ")")
                                .c_str());
    }
}
BENCHMARK(FeelFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
