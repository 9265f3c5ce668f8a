// The game heard: synthesized clips, the mixer, the sources followed, and SDL's output read back
// through its disk driver.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/ui/camera.h"
#include "support/temp_dir.h"
#include "window/sound/mixer.h"
#include "window/sound/sdl_audio.h"
#include "window/sound/sound_system.h"
#include "window/sound/synth.h"

namespace {

using namespace frontend;

// Squares are summed in double so that a long run of small samples keeps its precision, and an
// empty range gives 0 instead of a division by zero. Interleaved channels are averaged together: a
// steady 0.5 on both sides gives 0.5.
float rms(const float* s, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double{s[i]} * s[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.f;
}
float rms(const std::vector<float>& s) { return rms(s.data(), s.size()); }

// Every clip any scene of the game names, with its length.
std::map<std::string, float> scene_clips() {
    // A clip named by several scenes is kept once, with the length from the file visited last; the
    // directory's order is not specified.
    std::map<std::string, float> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(host::SceneFiles::default_folder())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json scene = nlohmann::json::parse(in);
        // Both keys are checked first because indexing a const json object by a missing key is
        // undefined.
        if (!scene.contains("assets") || !scene["assets"].contains("clips")) continue;
        for (const auto& [name, seconds] : scene["assets"]["clips"].items())
            out[name] = seconds.get<float>();
    }
    return out;
}

TEST(Synth, EveryClipOfTheScenesIsAudibleAndNoneIsLoud) {
    const auto clips = scene_clips();
    // Without this, a folder with few or no scenes would let the loop below pass with almost
    // nothing checked.
    ASSERT_GT(clips.size(), 30u);
    for (const auto& [name, seconds] : clips) {
        const Clip c = synthesize(name, seconds);
        ASSERT_FALSE(c.samples.empty()) << name;
        float peak = 0;
        for (float s : c.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(rms(c.samples), 0.02f) << name;
        // The small excess over 0.5 leaves room for float rounding.
        EXPECT_LE(peak, 0.5001f) << name;
        // A clip holds one sample per frame, so this caps it at about eight seconds, however long
        // the scene says it is.
        EXPECT_LE(c.samples.size(), static_cast<std::size_t>(8.01 * kSampleRate)) << name;
    }
}

TEST(Synth, EachSpeciesAndEachWeaponSoundsItsOwn) {
    const std::vector<std::string> calls = {
        "zebraCall", "giraffeCall", "stagCall",     "deerCry",         "lionRoar",  "tigerRoar1",
        "bearRoar",  "hippoGrunt",  "buffaloGrunt", "elephantTrumpet", "hyenaLaugh"};
    // The set keeps equal sample vectors once, so two species with identical calls would leave it
    // short of the list's size. Every call is asked for at the same 1.5 seconds, so the lengths
    // requested cannot be what tells them apart.
    std::set<std::vector<float>> distinct;
    for (const auto& n : calls) distinct.insert(synthesize(n, 1.5f).samples);
    EXPECT_EQ(distinct.size(), calls.size());
    std::set<std::vector<float>> shots;
    for (const char* w : {"M4", "AK47", "Pickup_Sniper", "BOW", "Knife", "M19"})
        shots.insert(synthesize_shot(w).samples);
    EXPECT_EQ(shots.size(), 6u);
}

// A shot sounds by its weapon's row: the play scene's object and the screen's item alike, and
// a name the table does not know cracks like a gun, whatever it contains ("Crossbow").
TEST(Synth, AShotSoundsByItsWeaponsRowNotByPartsOfItsName) {
    // Only the sample count is compared: two names pass as the same when their shots last equally
    // long.
    const auto length = [](const char* name) { return synthesize_shot(name).samples.size(); };
    const std::pair<const char*, const char*> same[] = {
        {"Bow", "BOW"},     {"knife", "Katana"}, {"Sniper", "Pickup_Sniper"},
        {"Crossbow", "M4"}, {"Bowie", "M19"},    {"Knife", "AK47"}};
    // Case matters in the pairs above: "knife" goes with "Katana", while "Knife" goes with "AK47",
    // whose length the checks below tell apart.
    for (const auto& [a, b] : same) EXPECT_EQ(length(a), length(b)) << a << " and " << b;
    EXPECT_NE(length("Bow"), length("M4"));
    EXPECT_NE(length("knife"), length("M4"));
    EXPECT_NE(length("Sniper"), length("M4"));
    EXPECT_NE(length("knife"), length("Bow"));
}

// The animal in the name does not decide: "lionRoar" is a roar but "cheetahDeath" a death. A digit
// at the end changes nothing, and a name that matches no recipe falls back to "tone".
TEST(Synth, TheNameChoosesTheRecipe) {
    const std::pair<const char*, const char*> cases[] = {
        {"lionRoar", "roar"},       {"cheetahDeath", "death"}, {"tigerDeath2", "death"},
        {"playerScream", "scream"}, {"typing", "typing"},      {"click", "click"},
        {"coin", "coin"},           {"engine", "engine"},      {"reefAmbience", "ambience"},
        {"menuMusic", "music"},     {"bigThud", "thud"},       {"sharkSplash1", "splash"},
        {"crocoHiss", "hiss"},      {"zebraCall", "call"},     {"somethingNew", "tone"},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(recipe_of(name), kind) << name;
    EXPECT_TRUE(synthesize("engine", 3).loop);
    EXPECT_FALSE(synthesize("lionRoar", 2).loop);
}

// A constant clip lets the mixer's output be worked out by hand as value times gain times master,
// and shows by a drop to zero exactly where a voice ends.
std::shared_ptr<const Clip> steady(float value, std::size_t n) {
    auto c = std::make_shared<Clip>();
    c->samples.assign(n, value);
    return c;
}

TEST(Mixer, SilenceWhenNothingSoundsAndEachVoiceAtItsGain) {
    Mixer mixer;
    // The buffer starts full of ones, so silence below proves that mix overwrites what was there,
    // even with no voices.
    std::vector<float> out(64 * kChannels, 1.f);
    mixer.mix(out.data(), 64);
    EXPECT_EQ(rms(out), 0.f);
    // The first voice gives 0.5 * 0.5 = 0.25 and the second 0.25 * 1 = 0.25. The second has 32
    // samples, so by frame 40 only the first remains.
    const Mixer::Voice a = mixer.start(steady(0.5f, 100), 0.5f, 1, false);
    mixer.start(steady(0.25f, 32), 1, 1, false);
    mixer.mix(out.data(), 64);
    EXPECT_FLOAT_EQ(out[0], 0.5f);        // 0.25 + 0.25, on the left
    EXPECT_FLOAT_EQ(out[1], 0.5f);        // and on the right: in the middle both sides are full
    EXPECT_FLOAT_EQ(out[2 * 40], 0.25f);  // the short one ended
    // The first voice has played 64 of its 100 samples, so the stop below cuts a voice that is
    // still sounding.
    EXPECT_EQ(mixer.voices(), 1u);
    mixer.stop(a);
    mixer.mix(out.data(), 64);
    EXPECT_EQ(rms(out), 0.f);
}

TEST(Mixer, PitchIsTheRateAndALoopGoesOn) {
    Mixer mixer;
    std::vector<float> out(100 * kChannels);
    // At rate 2 the 100 samples last 50 frames: frame 49 is the last with sound.
    const Mixer::Voice fast = mixer.start(steady(0.5f, 100), 1, 2, false);
    mixer.mix(out.data(), 100);
    EXPECT_GT(out[2 * 49], 0.f);
    EXPECT_EQ(out[2 * 50], 0.f) << "twice the rate ends in half the samples";
    EXPECT_FALSE(mixer.sounding(fast));
    // Frame 99 falls in the fourth pass of the 30-sample loop, and the master level halves it: 0.5
    // * 1 * 0.5 = 0.25.
    const Mixer::Voice looped = mixer.start(steady(0.5f, 30), 1, 1, true);
    mixer.set_master(0.5f);
    mixer.mix(out.data(), 100);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.25f);
    EXPECT_TRUE(mixer.sounding(looped));
}

TEST(SoundSystem, DistanceMakesItQuieter) {
    // The flat ends of the curve: full gain still at 5 units, none from 150. The checks after the
    // loop cover the fall between them.
    const std::pair<float, float> cases[] = {{0, 1}, {5, 1}, {150, 0}, {400, 0}};
    for (const auto& [d, g] : cases) EXPECT_FLOAT_EQ(distance_gain(d), g) << d;
    EXPECT_LT(distance_gain(20), distance_gain(10));
    EXPECT_GT(distance_gain(20), 0.f);
}

TEST(SoundSystem, VoicesFollowTheGamesSources) {
    host::World world;
    Mixer mixer;
    SoundSystem sounds(mixer);
    world.register_scene("S", [](host::Scene& scene, std::string&) {
        scene.create_object("Camera").add<host::Camera>();
        host::GameObject& near = scene.create_object("Near");
        near.add<host::SoundSource>().clip.name = "lionRoar";
        host::GameObject& far = scene.create_object("Far");
        far.transform().set_position({0, 0, 60});
        far.add<host::SoundSource>().clip.name = "lionRoar";
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("S"));
    world.step();
    auto* near = world.scene().find("Near")->get<host::SoundSource>();
    auto* far = world.scene().find("Far")->get<host::SoundSource>();
    std::vector<float> out(4096 * kChannels);

    near->play();
    // The mixer gets its voice for a played source from after_frame, so the order is play,
    // after_frame, mix.
    sounds.after_frame(world);
    mixer.mix(out.data(), 4096);
    const float near_level = rms(out);
    EXPECT_GT(near_level, 0.02f);
    // No after_frame comes between the stop and the mix: the voice must fall silent without
    // waiting for the next game frame.
    near->stop();
    mixer.mix(out.data(), 4096);
    EXPECT_EQ(rms(out), 0.f) << "stopped is silent";

    // The near source is already stopped, and the same clip is mixed from its start for the same
    // number of frames, so the two levels differ by distance alone.
    far->play();
    sounds.after_frame(world);
    mixer.mix(out.data(), 4096);
    EXPECT_GT(rms(out), 0.f);
    EXPECT_LT(rms(out), near_level * 0.5f) << "60 units away is quieter";
    world.scene().find("Far")->set_active(false);  // the source goes away: so does its voice
    sounds.after_frame(world);
    mixer.mix(out.data(), 4096);
    EXPECT_EQ(rms(out), 0.f);
    // One entry for each play, in order and with repeats; the third after_frame, with nothing
    // newly played, adds none.
    EXPECT_EQ(sounds.heard(), (std::vector<std::string>{"lionRoar", "lionRoar"}));
}

TEST(SdlAudio, WithoutADeviceItSaysSoAndPlaysSilently) {
    // A driver name SDL does not know makes the open fail on any machine, with or without a sound
    // card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Mixer mixer;
    SdlAudio audio;
    std::string why;
    EXPECT_FALSE(audio.open(mixer, why));
    EXPECT_NE(why.find("playing silently"), std::string::npos) << why;
    EXPECT_FALSE(audio.is_open());
    // The variable belongs to the whole process and would otherwise reach later tests.
    unsetenv("SDL_AUDIODRIVER");
}

// The device's real output, read back from SDL's disk driver: silence, then the shot, then
// silence again once it has rung out.
TEST(SdlAudio, AShotIsHeardAndNothingElse) {
    test_support::TempDir dir;
    const auto file = dir / "out.raw";
    // Both variables must be set before the open, when SDL chooses its driver and output file.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // Declared before the device, the mixer is destroyed after it, also when an assertion returns
    // early.
    Mixer mixer;
    SdlAudio audio;
    std::string why;
    ASSERT_TRUE(audio.open(mixer, why)) << why;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Kept as a local because its sample count later tells where the sound must end in the output.
    const Clip shot = synthesize_shot("M4");
    mixer.start(std::make_shared<const Clip>(shot), 1, 1, false);
    // This wait has to outlast the shot, or the output would stop before the silence that is
    // checked at the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // Closed before the file is read, so that the device has finished writing.
    audio.close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    const std::string bytes = test_support::read_file(file);
    // The file is raw floats with no header; a partial float at the end is dropped by the
    // division.
    std::vector<float> heard(bytes.size() / sizeof(float));
    std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
    // About a second was slept through; half a second of output is enough, which allows for a slow
    // machine.
    ASSERT_GT(heard.size(), static_cast<std::size_t>(kSampleRate / 2 * kChannels));
    // The first sound, how loud it is, and nothing once the shot's samples are over.
    std::size_t first = 0;
    while (first < heard.size() && heard[first] == 0) ++first;
    ASSERT_LT(first, heard.size()) << "the shot was not heard";
    // A twentieth of a second, well under the 200 ms waited before the shot.
    EXPECT_GE(first, static_cast<std::size_t>(kSampleRate / 20 * kChannels))
        << "silence came before it";
    // At pitch 1 each clip sample becomes one frame of kChannels floats. If the clip opens on
    // zeros, first and end both move later, and end still lies in the silence.
    const std::size_t end = first + shot.samples.size() * kChannels;
    ASSERT_LT(end, heard.size()) << "the output stopped before the shot rang out";
    EXPECT_GT(rms(heard.data() + first, shot.samples.size() * kChannels), 0.05f);
    EXPECT_EQ(rms(heard.data() + end, heard.size() - end), 0.f) << "silence after it";
}

}  // namespace
