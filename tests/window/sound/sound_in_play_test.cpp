// The game heard while a level plays: what the mixer gives the device, frame after frame, in a
// level of the real scene files with its animals, its ambience and the player's gun; and the
// device's own output, read back from SDL's disk driver.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/core/process_reset.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "host/ui/ui.h"
#include "play/PlayController.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "window/controls/game_buttons.h"
#include "window/sound/mixer.h"
#include "window/sound/sdl_audio.h"
#include "window/sound/sound_system.h"

namespace {

using namespace frontend;

constexpr int kFrame = kSampleRate / 60;  // samples of one frame at 60 a second

float rms(const float* s, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double{s[i]} * s[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.f;
}

// Left and right levels of interleaved stereo.
std::pair<float, float> sides(const std::vector<float>& out) {
    double l = 0, r = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        l += out[i] * out[i], r += out[i + 1] * out[i + 1];
    const double n = static_cast<double>(out.size() / 2);
    return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
}

TEST(Mixer, APanPutsAVoiceOnItsSideAndTheLowPassDullsIt) {
    auto clip = std::make_shared<Clip>();
    for (int i = 0; i < 4000; ++i) clip->samples.push_back(i % 2 ? 0.4f : -0.4f);  // all highs
    const std::pair<Placement, std::pair<float, float>> cases[] = {
        {{1, 0, 1}, {0.4f, 0.4f}},        // the middle: both sides full
        {{1, 1, 1}, {0, 0.4f}},           // right
        {{1, -1, 1}, {0.4f, 0}},          // left
        {{0.5f, 0.5f, 1}, {0.1f, 0.2f}},  // half way right, at half the gain
    };
    for (const auto& [at, want] : cases) {
        Mixer mixer;
        mixer.start(clip, at, 1, false);
        std::vector<float> out(2000 * kChannels);
        mixer.mix(out.data(), 2000);
        const auto [l, r] = sides(out);
        EXPECT_NEAR(l, want.first, 0.01f) << at.pan;
        EXPECT_NEAR(r, want.second, 0.01f) << at.pan;
    }
    Mixer mixer;
    mixer.start(clip, place({0, 0, 140}, {0, 0, 0}, {1, 0, 0}), 1, false);
    std::vector<float> out(2000 * kChannels);
    mixer.mix(out.data(), 2000);
    const float far = sides(out).first / distance_gain(140);
    EXPECT_LT(far, 0.4f * 0.2f) << "a far source loses its highs";
}

TEST(SoundSystem, TheLevelOfEachKindPutsShotsOverTheAmbience) {
    EXPECT_GT(kind_gain("shot"), 3 * kind_gain("ambience"));
    EXPECT_GT(kind_gain("engine"), 3 * kind_gain("ambience"));
    const Placement near = place({0, 0, 3}, {0, 0, 0}, {1, 0, 0});
    EXPECT_FLOAT_EQ(near.gain, 1);
    EXPECT_FLOAT_EQ(near.lowpass, 1);
    EXPECT_GT(place({20, 0, 0}, {0, 0, 0}, {1, 0, 0}).pan, 0.5f);
    EXPECT_LT(place({-20, 0, 0}, {0, 0, 0}, {1, 0, 0}).pan, -0.5f);
    EXPECT_LT(place({0, 0, 100}, {0, 0, 0}, {1, 0, 0}).lowpass, 0.5f);
}

// The device's output through SDL's disk driver, for `ms` milliseconds.
std::vector<float> device_output(Mixer& mixer, int ms, const std::function<void()>& meanwhile) {
    test_support::TempDir dir;
    const auto file = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SdlAudio audio;
    std::string why;
    EXPECT_TRUE(audio.open(mixer, why)) << why;
    meanwhile();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    audio.close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    const std::string bytes = test_support::read_file(file);
    std::vector<float> heard(bytes.size() / sizeof(float));
    std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
    return heard;
}

TEST(SoundSystem, ASourceToTheListenersRightIsLouderInTheRightChannel) {
    for (const float side : {1.f, -1.f}) {
        host::World world;
        Mixer mixer;
        SoundSystem sounds(mixer);
        world.register_scene("S", [side](host::Scene& scene, std::string&) {
            host::GameObject& eye = scene.create_object("Camera");
            eye.add<host::Camera>();
            eye.transform().set_position({10, 2, -4});
            host::GameObject& lion = scene.create_object("Lion");
            // Wherever the camera looks, "right" is its own right hand.
            lion.transform().set_position(eye.transform().position() +
                                          eye.transform().right() * (12 * side));
            lion.add<host::SoundSource>().clip.name = "lionRoar";
            return true;
        });
        ASSERT_TRUE(world.load_scene_now("S"));
        world.step();
        sounds.after_frame(world);
        const std::vector<float> heard = device_output(mixer, 700, [&] {
            world.scene().find("Lion")->get<host::SoundSource>()->play();
            sounds.after_frame(world);
        });
        ASSERT_GT(heard.size(), 4000u);
        const auto [left, right] = sides(heard);
        ASSERT_GT(left + right, 0.01f) << "nothing was heard";
        if (side > 0)
            EXPECT_GT(right, 2 * left);
        else
            EXPECT_GT(left, 2 * right);
    }
}

// A level of the real game, its sound mixed frame by frame as the device would pull it.
class SoundInPlay : public testing::Test {
protected:
    SoundInPlay() {
        host::reset_process();
        world.set_prefs(&store);
        host::SceneFiles(host::SceneFiles::default_folder()).install(world);
    }
    ~SoundInPlay() override { host::reset_process(); }

    // One frame of the game and its sound; the samples it gave are appended to `out`.
    void frame() {
        world.step();
        sounds.after_frame(world);
        chunk.resize(kFrame * kChannels);
        mixer.mix(chunk.data(), kFrame);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    // Into play of level `level` past its briefing.
    void play_level(int level, const char* weapon) {
        store.set_int("Level", level);
        store.set_int("unlocking_no_pref", 1);
        store.set_int("tutorial_first", 1);
        store.set_string("SelectedCArs", weapon);
        ASSERT_TRUE(world.load_scene_now("GamePlay"));
        auto* controller = world.scene().find_first<PlayController>();
        ASSERT_NE(controller, nullptr);
        for (int i = 0; i < 60 * 60; ++i) {
            frame();
            for (auto* panel : {controller->Tutorial.get(), controller->Tutorial_First.get()}) {
                if (panel && panel->active_in_hierarchy()) {
                    if (auto* ok = panel->get_in_children<host::Button>()) ok->click();
                }
            }
            host::Button* ok = controller->ObjectiveDialogue_Ok_Btn.get();
            if (ok && ok->accepts_input()) {
                ok->click();
                return;
            }
        }
        FAIL() << "the briefing never let play start";
    }

    host::MemoryPrefs store;
    host::World world;
    Mixer mixer;
    SoundSystem sounds{mixer};
    std::vector<float> chunk, out;
};

TEST_F(SoundInPlay, ALivingZebraCallsWithinAMinuteAndAShotIsLouderThanTheAmbience) {
    ASSERT_NO_FATAL_FAILURE(play_level(4, "Pickup_Sniper"));
    for (int i = 0; i < 3 * 60; ++i) frame();  // the fades are over; the ambience goes on
    bool zebra = false;
    for (int i = 0; i < 60 * 60 && !zebra; ++i) {
        frame();
        for (const std::string& h : sounds.heard())
            zebra = zebra || h.find("Zebra") != std::string::npos;
    }
    EXPECT_TRUE(zebra) << "no zebra called in a minute";

    // Half a second with no call: the ambience alone.
    for (int i = 0; i < 10 * 60 && mixer.voices() > 1; ++i) frame();
    ASSERT_EQ(mixer.voices(), 1u) << "the ambience alone";
    out.clear();
    for (int i = 0; i < 30; ++i) frame();
    const float ambience = rms(out.data(), out.size());
    EXPECT_GT(ambience, 0.f) << "the ambience is heard";

    const auto* weapons = world.scene().find_first<host::fps::WeaponManager>();
    ASSERT_NE(weapons, nullptr);
    const int shots = weapons->shots_fired();
    host::Button* fire = usable_button(world.scene(), "Fire_Btn");
    ASSERT_NE(fire, nullptr);
    out.clear();
    fire->press();
    for (int i = 0; i < 6 && weapons->shots_fired() == shots; ++i) frame();
    fire->release();
    ASSERT_GT(weapons->shots_fired(), shots) << "the gun did not fire";
    for (int i = 0; i < 6; ++i) frame();
    const float shot = rms(out.data(), out.size());
    EXPECT_GT(shot, 3 * ambience) << "the shot stands out of the ambience";
}

// The real program: the bot playing in a window (SDL's offscreen one) is heard through the
// device, as a person's game is.
TEST(WindowSound, TheBotsGameInAWindowIsHeard) {
    test_support::TempDir dir;
    const auto file = dir / "out.raw";
    test_support::ProgramOptions options;
    // Mesa's allocations kept to the program's end are no leak of ours (see the README).
    options.environment = {{"SDL_VIDEODRIVER", "offscreen"},
                           {"SDL_AUDIODRIVER", "disk"},
                           {"SDL_DISKAUDIOFILE", file.string()},
                           {"ASAN_OPTIONS", "detect_leaks=0"}};
    // The first level played through (the bot's run ends with it), whatever the machine's load.
    const auto run = test_support::run_program(
        HUNT_BINARY,
        {"--store", (dir / "p.db").string(), "play", "--window", "--autopilot", "--levels", "1"},
        dir.path(), options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("level 1 complete"), std::string::npos) << run.out << run.err;
    const std::string bytes = test_support::read_file(file);
    std::vector<float> heard(bytes.size() / sizeof(float));
    std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
    ASSERT_GT(heard.size(), static_cast<std::size_t>(2 * kSampleRate * kChannels))
        << "the device played for less than two seconds";
    // Somewhere in it (the menus before the level may be quiet, longer on a busy machine).
    float loudest = 0;
    const std::size_t window = kSampleRate / 2 * kChannels;
    for (std::size_t at = 0; at + window <= heard.size(); at += window)
        loudest = std::max(loudest, rms(heard.data() + at, window));
    EXPECT_GT(loudest, 0.02f) << "the window was silent";
}

}  // namespace
