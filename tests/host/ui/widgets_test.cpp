// The UI, sound and animation stand-ins as the game relies on them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/animation/animation.h"
#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/records.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/ui/ui.h"

namespace {

// A component for buttons to act on: bump counts calls, and note keeps the text it was given, so a
// test can check the order of calls as well as their number.
class Counter : public host::Component {
public:
    void bump() { ++count; }
    void note(std::string what) { calls.push_back(std::move(what)); }
    int count = 0;
    std::vector<std::string> calls;
};
// This object registers the type and its operations as it is built, before the tests run, so they
// can look both up by name.
const host::Reflect<Counter> reflect_counter = host::Reflect<Counter>("WidgetTestCounter")
                                                   .op("bump", &Counter::bump)
                                                   .op("note", &Counter::note);

class Widgets : public ::testing::Test {
protected:
    // The scene builder adds nothing, so tests start from an empty scene. The work is done in the
    // constructor because the constructor of Clips below already needs a loaded scene.
    Widgets() {
        world.register_scene("W", [](host::Scene&, std::string&) { return true; });
        world.load_scene_now("W");
    }
    host::GameObject& make(const char* name) { return world.scene().create_object(name); }
    host::World world;
};

TEST_F(Widgets, SliderClampsEverySetAndRangeChange) {
    auto& slider = make("Bar").add<host::Slider>();
    slider.set_max(100);
    struct Case {
        float set, expect;
    };
    // The minimum was never set, and -5 ending at 0 shows that it starts there.
    for (const Case& c : {Case{50, 50}, Case{-5, 0}, Case{150, 100}, Case{0.05f, 0.05f}}) {
        slider.set_value(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expect) << c.set;
    }
    slider.set_value(90);
    // Narrowing the range moves the value at once, from 90 down to 80, with no new set_value.
    slider.set_max(80);
    EXPECT_FLOAT_EQ(slider.value(), 80);
    // The new minimum of 85 lies above the maximum of 80, and the value follows the change made
    // last.
    slider.set_min(85);
    EXPECT_FLOAT_EQ(slider.value(), 85);
}

TEST_F(Widgets, AButtonIgnoresPressesUnlessInteractableEnabledAndActive) {
    auto& target = make("Target").add<Counter>();
    auto& object = make("Ok");
    auto& button = object.add<host::Button>();
    const auto* type = host::Registry::instance().find("WidgetTestCounter");
    // A binding names the component, the operation and its argument; bump takes none, so that part
    // is empty.
    button.on_click.push_back({host::Ref<host::Component>(&target), type->op("bump"), {}});

    EXPECT_TRUE(button.click());
    button.interactable = false;
    EXPECT_FALSE(button.click());
    button.interactable = true;
    button.set_enabled(false);
    EXPECT_FALSE(button.click());
    button.set_enabled(true);
    object.set_active(false);
    EXPECT_FALSE(button.click());
    // One accepted click and three refused ones: a refused click runs no binding.
    EXPECT_EQ(target.count, 1);
}

TEST_F(Widgets, AButtonRunsItsPressBindingsAtThePressAndItsReleaseThenClickOnesAtTheRelease) {
    auto& target = make("Target").add<Counter>();
    auto& button = make("Fire").add<host::Button>();
    const host::OpInfo* note = host::Registry::instance().find("WidgetTestCounter")->op("note");
    // All three lists call the same operation and differ only in the text passed, so calls shows
    // the order in which they ran.
    auto bind = [&](const char* what) {
        return host::Binding{host::Ref<host::Component>(&target), note,
                             host::Arg(std::string(what))};
    };
    button.on_press = {bind("press")};
    button.on_release = {bind("release")};
    button.on_click = {bind("click")};

    EXPECT_TRUE(button.press());
    EXPECT_EQ(target.calls, std::vector<std::string>{"press"});
    EXPECT_TRUE(button.release());
    // The release bindings come before the click ones, both from the single release() call.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"press", "release", "click"}));

    // A button taken away while held hears no release.
    target.calls.clear();
    EXPECT_TRUE(button.press());
    button.interactable = false;
    EXPECT_FALSE(button.release());
    // The refused release ran neither the release nor the click bindings.
    EXPECT_EQ(target.calls, std::vector<std::string>{"press"});
}

TEST_F(Widgets, SoundsAreRecordedAndPlayForTheirLengthInGameTime) {
    // Half a second is 30 frames at 60 a second. The test looks after 29 and after 31, leaving out
    // frame 30 itself, where rounding could tip the result.
    world.scene().set_clip_length("roar", 0.5f);
    auto& source = make("Lion").add<host::SoundSource>();
    // The journal is shared by all sources and outlives a test, so it is emptied before anything
    // is counted.
    host::sound_journal().clear();
    source.play_one_shot(host::SoundClip("Gethit1"));
    EXPECT_EQ(host::sound_journal().played, std::vector<std::string>{"Gethit1"});
    // A one-shot is recorded but does not make the source count as playing.
    EXPECT_FALSE(source.is_playing());

    source.clip = host::SoundClip("roar");
    source.play();
    EXPECT_TRUE(source.is_playing());
    world.step_frames(29);
    EXPECT_TRUE(source.is_playing());
    world.step_frames(2);
    EXPECT_FALSE(source.is_playing());
    // A source's own history also tells how a clip was started, while the journal holds bare clip
    // names.
    EXPECT_EQ(source.history(), (std::vector<std::string>{"one-shot Gethit1", "play roar"}));
}

TEST_F(Widgets, ASoundPlaysUntilStoppedOrForItsLengthOverItsPitchOrOnWhileLooping) {
    world.scene().set_clip_length("engine", 1.f);
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        int frames_playing;  // at 60 frames a second; -1: still playing after 300
    };
    // The expected time is the length divided by the size of the pitch, whatever its sign: 1 / 0.5
    // is 2 seconds, or 120 frames.
    const Case cases[] = {
        {"at pitch 1", 1, false, 60},
        {"at pitch 2", 2, false, 30},
        {"at pitch -0.5", -0.5f, false, 120},
        {"looping", 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& source = make("Jeep").add<host::SoundSource>();
        source.clip = host::SoundClip("engine");
        source.pitch = c.pitch;
        source.loop = c.loop;
        source.play();
        int frames = 0;
        // The limit ends the loop for a looping source, which would never stop by itself.
        while (source.is_playing() && frames < 300) {
            world.step();
            ++frames;
        }
        // A case marked -1 must reach the limit of 300; the others may be one frame off through
        // rounding.
        EXPECT_NEAR(frames, c.frames_playing < 0 ? 300 : c.frames_playing, 1);
        source.stop();
        EXPECT_FALSE(source.is_playing());
    }
}

TEST_F(Widgets, ASourceWithoutAClipIsAskedButPlaysNothing) {
    auto& source = make("Quiet").add<host::SoundSource>();
    host::sound_journal().clear();
    source.play();
    EXPECT_FALSE(source.is_playing());
    // The request is recorded with an empty clip name, but the journal, which lists sounds played,
    // gets nothing.
    EXPECT_EQ(source.history(), std::vector<std::string>{"play "});
    EXPECT_TRUE(host::sound_journal().played.empty());
}

// A player's session keeps no record nobody reads: a window left playing for
// hours must not grow the journal with every shot.
TEST_F(Widgets, SoundsPlayButAreNotRecordedUnlessHistoriesAreKept) {
    auto& source = make("Lion").add<host::SoundSource>();
    source.clip = host::SoundClip("roar");
    host::sound_journal().clear();
    // This switch is global, so it is turned back on right after the two calls; other tests here
    // rely on the records.
    host::keep_histories(false);
    source.play();
    source.play_one_shot(host::SoundClip("Gethit1"));
    host::keep_histories(true);
    // Only the records are left out; the sound itself plays as usual.
    EXPECT_TRUE(source.is_playing());
    EXPECT_TRUE(host::sound_journal().played.empty());
    EXPECT_TRUE(source.history().empty());
}

TEST_F(Widgets, StateMachineKeepsBoolsAndReportsEachTriggerOnce) {
    auto& animator = make("Deer").add<host::StateMachine>();
    animator.set_bool("walk", true);
    animator.set_trigger("death");
    EXPECT_TRUE(animator.get_bool("walk"));
    // A bool that was never set reads as false.
    EXPECT_FALSE(animator.get_bool("idle"));
    EXPECT_TRUE(animator.take_trigger("death"));
    // Taking a trigger clears it, so the second take finds nothing.
    EXPECT_FALSE(animator.take_trigger("death"));
}

TEST_F(Widgets, AClipPlayedBackwardsFromItsEndRunsToItsStartAndReplays) {
    world.scene().set_clip_length("fadeAnimation", 1.f);
    auto& object = make("Fade");
    auto& player = object.add<host::ClipPlayer>();
    player.clip_names = {"fadeAnimation"};
    player.default_clip = "fadeAnimation";
    // A frame is run with clip_names filled in before the clip is looked up.
    world.step();
    host::Clip* clip = player.clip("fadeAnimation");
    ASSERT_NE(clip, nullptr);
    clip->speed = -1;
    // A backward run has to begin at the end; the time falls by 1/60 a frame, so 30 frames later
    // it is 0.5.
    clip->time = clip->length;
    player.play();
    world.step_frames(30);
    EXPECT_NEAR(clip->time, 0.5f, 1e-3f);
    // 61 frames in all, one more than the clip lasts: the time stops at 0 and does not go
    // negative.
    world.step_frames(31);
    EXPECT_FALSE(player.is_playing());
    EXPECT_FLOAT_EQ(clip->time, 0);
    clip->speed = 1;
    player.play();  // at its start for a forward run: plays from there
    world.step_frames(61);
    EXPECT_FLOAT_EQ(clip->time, 1);
    player.play();  // already at its end: starts over
    EXPECT_TRUE(player.is_playing());
    EXPECT_FLOAT_EQ(clip->time, 0);
}

// Adds one player with a Walk of 30 frames and an Idle of 60. No default clip is named, so nothing
// plays until a test asks for it.
class Clips : public Widgets {
protected:
    Clips() {
        world.scene().set_clip_length("Walk", 0.5f);
        world.scene().set_clip_length("Idle", 1.f);
        player = &make("Animal").add<host::ClipPlayer>();
        player->clip_names = {"Walk", "Idle"};
        world.step();
    }
    host::ClipPlayer* player = nullptr;
};

TEST_F(Clips, AQueuedClipWaitsForTheCurrentOneToFinish) {
    player->play("Walk");
    player->play_queued("Idle");
    world.step_frames(15);
    EXPECT_EQ(player->current(), "Walk");
    // 31 frames in all, one past the end of Walk, so the queued clip has taken over.
    world.step_frames(16);
    EXPECT_EQ(player->current(), "Idle");
    EXPECT_TRUE(player->is_playing());
}

TEST_F(Clips, AQueuedClipStartsAtOnceWhenNothingPlays) {
    player->play_queued("Idle");
    EXPECT_EQ(player->current(), "Idle");
    EXPECT_TRUE(player->is_playing());
}

TEST_F(Clips, PlayingOrStoppingDropsTheQueuedClip) {
    const std::pair<const char*, std::function<void(host::ClipPlayer&)>> cases[] = {
        {"stop", [](host::ClipPlayer& p) { p.stop(); }},
        {"play", [](host::ClipPlayer& p) { p.play("Walk"); }},
    };
    for (const auto& [name, interrupt] : cases) {
        SCOPED_TRACE(name);
        player->play("Walk");
        player->play_queued("Idle");
        interrupt(*player);
        // Walk ends at frame 30 and a queued Idle would then run until about frame 90, so at 61 it
        // would still be playing if it had not been dropped.
        world.step_frames(61);
        // current() goes on naming the last clip after it has stopped.
        EXPECT_EQ(player->current(), "Walk");
        EXPECT_FALSE(player->is_playing());
    }
}

TEST_F(Clips, CrossFadingToThePlayingClipKeepsItRunning) {
    player->cross_fade("Idle", 0.3f);
    world.step_frames(30);
    host::Clip* idle = player->clip("Idle");
    // Half a second into a one-second clip; the repeated cross-fade must leave this time alone
    // instead of starting over at 0.
    const float time = idle->time;
    EXPECT_GT(time, 0.4f);
    player->cross_fade("Idle", 0.3f);
    EXPECT_FLOAT_EQ(idle->time, time);
    player->cross_fade("Walk", 0.3f);
    EXPECT_EQ(player->current(), "Walk");
    // Three calls but two entries: fading to the clip already playing is not recorded.
    EXPECT_EQ(player->history(), (std::vector<std::string>{"cross-fade Idle", "cross-fade Walk"}));
}

TEST_F(Clips, ALoopingClipWrapsAndKeepsPlaying) {
    host::Clip* walk = player->clip("Walk");
    walk->loop = true;
    player->play("Walk");
    world.step_frames(40);
    EXPECT_TRUE(player->is_playing());
    // 40 frames are 0.667 s; less one full length of 0.5 s, the clip stands at 0.167 s of its
    // second round.
    EXPECT_NEAR(walk->time, 40 / 60.f - 0.5f, 1e-3f);
}

TEST_F(Clips, AnUnknownClipIsLoggedAndNothingPlays) {
    host::LogCapture log;
    // The name is not in clip_names, so play() returns false and starts nothing.
    EXPECT_FALSE(player->play("Fly"));
    EXPECT_FALSE(player->is_playing());
    EXPECT_TRUE(log.contains("has no clip \"Fly\""));
}

}  // namespace
