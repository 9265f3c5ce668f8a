// The UI, sound and animation stand-ins as the game relies on them.
#include <gtest/gtest.h>

#include "host/animation.h"
#include "host/audio.h"
#include "host/records.h"
#include "host/reflect.h"
#include "host/ui.h"
#include "host/world.h"

namespace {

// Gives a button something to call, with a count that shows how often a click got through.
class Counter : public host::Component {
public:
    void bump() { ++count; }
    int count = 0;
};
// Building this object registers the type, which is how the button test can find "bump" by name.
const host::Reflect<Counter> reflect_counter =
    host::Reflect<Counter>("WidgetTestCounter").op("bump", &Counter::bump);

class Widgets : public ::testing::Test {
protected:
    // Registers a scene whose builder does nothing and loads it, so make() has an empty scene to
    // fill. The true it returns reports success.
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
    for (const Case& c : {Case{50, 50}, Case{-5, 0}, Case{150, 100}, Case{0.05f, 0.05f}}) {
        slider.set_value(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expect) << c.set;
    }
    slider.set_value(90);
    // The value of 90 no longer fits and drops to the new maximum at once.
    slider.set_max(80);
    EXPECT_FLOAT_EQ(slider.value(), 80);
    // The minimum now passes the maximum of 80, and the value is raised to 85 all the same.
    slider.set_min(85);
    EXPECT_FLOAT_EQ(slider.value(), 85);
}

TEST_F(Widgets, AButtonIgnoresPressesUnlessInteractableEnabledAndActive) {
    auto& target = make("Target").add<Counter>();
    auto& object = make("Ok");
    auto& button = object.add<host::Button>();
    const auto* type = host::Registry::instance().find("WidgetTestCounter");
    button.on_click.push_back({host::Ref<host::Component>(&target), type->op("bump"), {}});

    EXPECT_TRUE(button.click());
    button.interactable = false;
    EXPECT_FALSE(button.click());
    button.interactable = true;
    button.set_enabled(false);
    EXPECT_FALSE(button.click());
    // The earlier causes of refusal are undone before the object is deactivated, so each refusal
    // has a single cause.
    button.set_enabled(true);
    object.set_active(false);
    EXPECT_FALSE(button.click());
    // Only the first of the four clicks ran the binding.
    EXPECT_EQ(target.count, 1);
}

TEST_F(Widgets, SoundsAreRecordedAndPlayForTheirLengthInGameTime) {
    world.scene().set_clip_length("roar", 0.5f);
    auto& source = make("Lion").add<host::SoundSource>();
    // Emptied because the journal is not part of the fixture and may hold sounds from earlier
    // tests.
    host::sound_journal().clear();
    source.play_one_shot(host::SoundClip("Gethit1"));
    EXPECT_EQ(host::sound_journal().played, std::vector<std::string>{"Gethit1"});
    EXPECT_FALSE(source.is_playing());

    source.clip = host::SoundClip("roar");
    source.play();
    EXPECT_TRUE(source.is_playing());
    // The clip lasts 0.5 s, or 30 frames at 60 a second: it still plays after 29 and is over after
    // 31.
    world.step_frames(29);
    EXPECT_TRUE(source.is_playing());
    world.step_frames(2);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(source.history(), (std::vector<std::string>{"one-shot Gethit1", "play roar"}));
}

// A player's session keeps no record nobody reads: a window left playing for
// hours must not grow the journal with every shot.
TEST_F(Widgets, SoundsPlayButAreNotRecordedUnlessHistoriesAreKept) {
    auto& source = make("Lion").add<host::SoundSource>();
    source.clip = host::SoundClip("roar");
    host::sound_journal().clear();
    // Applies to the whole program, not to this source, so it has to be turned on again for other
    // tests.
    host::keep_histories(false);
    source.play();
    source.play_one_shot(host::SoundClip("Gethit1"));
    host::keep_histories(true);
    // Playing does not depend on whether records are kept.
    EXPECT_TRUE(source.is_playing());
    EXPECT_TRUE(host::sound_journal().played.empty());
    EXPECT_TRUE(source.history().empty());
}

TEST_F(Widgets, StateMachineKeepsBoolsAndReportsEachTriggerOnce) {
    auto& animator = make("Deer").add<host::StateMachine>();
    animator.set_bool("walk", true);
    animator.set_trigger("death");
    EXPECT_TRUE(animator.get_bool("walk"));
    EXPECT_FALSE(animator.get_bool("idle"));
    // The first take returns the trigger and uses it up; the bool above stays set after being
    // read.
    EXPECT_TRUE(animator.take_trigger("death"));
    EXPECT_FALSE(animator.take_trigger("death"));
}

TEST_F(Widgets, AClipPlayedBackwardsFromItsEndRunsToItsStartAndReplays) {
    world.scene().set_clip_length("fadeAnimation", 1.f);
    auto& object = make("Fade");
    auto& player = object.add<host::ClipPlayer>();
    player.clip_names = {"fadeAnimation"};
    player.default_clip = "fadeAnimation";
    // One frame passes with the clip names set before the clip is fetched.
    world.step();
    host::Clip* clip = player.clip("fadeAnimation");
    ASSERT_NE(clip, nullptr);
    // Speed -1 started from the end plays the clip in reverse: 1 second less 30 frames leaves 0.5.
    clip->speed = -1;
    clip->time = clip->length;
    player.play();
    world.step_frames(30);
    EXPECT_NEAR(clip->time, 0.5f, 1e-3f);
    // One frame more than the clip needs; the time is held at 0 and the player stops by itself.
    world.step_frames(31);
    EXPECT_FALSE(player.is_playing());
    EXPECT_FLOAT_EQ(clip->time, 0);
    clip->speed = 1;
    player.play();  // at its start for a forward run: plays from there
    // Again one frame too many, and this time the clock is held at the full length of 1.
    world.step_frames(61);
    EXPECT_FLOAT_EQ(clip->time, 1);
    player.play();  // already at its end: starts over
    EXPECT_TRUE(player.is_playing());
    EXPECT_FLOAT_EQ(clip->time, 0);
}

}  // namespace
