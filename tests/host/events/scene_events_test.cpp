// Scene events: trigger volumes, timers and state entries run the calls a
// scene file binds to them, and a scene binding them wrongly does not load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/animation/animation.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/events/animation_state_events.h"
#include "host/events/hit_events.h"
#include "host/events/timer_event.h"
#include "host/events/trigger_events.h"
#include "host/scene/scene_files.h"

namespace {

// What the events call: a journal of the calls and their arguments.
class Listener : public host::Component {
public:
    // The journal belongs to the listener in the loaded scene, so it starts empty again after each
    // load.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    // The argument becomes part of the entry, so comparing one vector checks which calls ran, in
    // what order and with which words.
    void Say(std::string word) { calls.push_back("Say " + word); }
};

// Runs during static initialisation, before any test builds a scene. The strings are what the JSON
// refers to: the type name in "components" and the operation names in each "op". Renaming one here
// means changing the scene texts as well.
const auto reflect_listener = host::Reflect<Listener>("TestEventListener")
                                  .op("Ping", &Listener::Ping)
                                  .op("Say", &Listener::Say);

// Each test gets a fresh world. A test may call load several times on it; the helpers then work on
// the scene loaded last.
class SceneEvents : public ::testing::Test {
protected:
    // Loads the objects (a JSON array) after a root "Ears" with a Listener.
    host::SceneProblems load(const std::string& objects) {
        // The text already holds the opening bracket, the Ears object and a comma, so callers pass
        // one or more comma-separated objects without brackets of their own.
        const std::string json = R"({"objects": [
          {"name": "Ears", "components": [{"type": "TestEventListener"}]},)" +
                                 objects + "]}";
        host::SceneProblems problems;
        // The builder keeps its own copy of the JSON but refers to the local problems list, so it
        // may run only while this call is active. That is why the scene is loaded at once below,
        // and why each load registers the name again with a new builder.
        world.register_scene("Events", [json, &problems](host::Scene& scene, std::string&) {
            return host::SceneFiles::build_text(json, "scenes/Events.json", "/nonexistent", scene,
                                                problems);
        });
        loaded = world.load_scene_now("Events");
        return problems;
    }
    // Gives an empty string when there are no problems. Comparing it with "" therefore prints the
    // text of the first problem when a load that should succeed does not.
    std::string first(const host::SceneProblems& problems) {
        return problems.empty() ? "" : problems.front().text();
    }
    // Looks Ears up on every call instead of keeping a pointer, because a second load in the same
    // test brings a new listener. Do not hold the returned reference across a load.
    std::vector<std::string>& calls() { return world.scene().find("Ears")->get<Listener>()->calls; }
    // Inactive objects are included because tests switch objects off and then need to reach them
    // again. The result is dereferenced unchecked, so the name must exist in the scene.
    host::GameObject& object(const char* name) {
        return *world.scene().find_including_inactive(name);
    }
    void run_seconds(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame. With frames of 1/60 s, 1.4 s is 84 frames;
        // plain truncation could give 83 if the division came out slightly low.
        world.step_frames(static_cast<int>(seconds / world.frame_time() + 0.5f));
    }

    host::World world;
    // Result of the latest load, kept apart from the problems so that a test can check both.
    bool loaded = false;
};

// A volume at the origin and a floating box that can be moved in and out.
const char* kVolumeAndVisitor = R"(
  {"name": "Pool", "components": [
    {"type": "BoxVolume", "fields": {"is_trigger": true, "size": [10, 10, 10]}},
    {"type": "TriggerEvents", "fields": {"tag": "TAG",
      "on_enter": [{"target": "/Ears", "op": "Say", "arg": "in"}],
      "on_exit": [{"target": "/Ears", "op": "Say", "arg": "out"}]}}]},
  {"name": "Visitor", "tag": "Flesh", "transform": {"position": [0, 0, 30]}, "components": [
    {"type": "Body", "fields": {"use_gravity": false}}],
   "children": [{"name": "Hide", "components": [{"type": "BoxVolume"}]}]})";

std::string with_tag(const std::string& tag) {
    std::string text = kVolumeAndVisitor;
    // Replaces the one upper-case TAG. The search is case-sensitive, so the "tag" keys are left
    // alone, and the new tag may be of any length.
    text.replace(text.find("TAG"), 3, tag);
    return text;
}

TEST_F(SceneEvents, AVolumeRunsItsCallsWhenAPartyWithTheTagEntersAndLeaves) {
    ASSERT_EQ(first(load(with_tag("Flesh"))), "");
    world.step_frames(2);
    // The volume is 10 units wide around the origin, so it reaches 5 units along z. The visitor
    // waits at z 30, and starting outside must not count as leaving.
    EXPECT_TRUE(calls().empty());
    // At z 2 the box on the visitor's child is within the volume; z 30 below takes it out again.
    // The tag that has to match is on the parent, not on the child that carries the box.
    object("Visitor").transform().set_position({0, 0, 2});
    world.step_frames(2);
    EXPECT_EQ(calls(), std::vector<std::string>{"Say in"});
    object("Visitor").transform().set_position({0, 0, 30});
    world.step_frames(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say in", "Say out"}));
    EXPECT_EQ(object("Pool").get<host::TriggerEvents>()->exited(), 1);
}

TEST_F(SceneEvents, AVolumeWithAnotherTagIgnoresThePartyAndAnEmptyTagCountsEveryone) {
    struct Case {
        const char* tag;
        std::vector<std::string> expected;
    };
    // Each case loads the scene again, so the journal and the visitor's position start over and
    // the first case cannot affect the second.
    for (const Case& c : {Case{"Player", {}}, Case{"", {"Say in"}}}) {
        SCOPED_TRACE(c.tag);
        ASSERT_EQ(first(load(with_tag(c.tag))), "");
        object("Visitor").transform().set_position({0, 0, 2});
        world.step_frames(2);
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(SceneEvents, APartySwitchedOffInsideLeavesOnlyWhenTheVolumeCountsRemovals) {
    for (bool counts_removal : {false, true}) {
        SCOPED_TRACE(counts_removal);
        ASSERT_EQ(first(load(with_tag("Flesh"))), "");
        // The scene text does not set this field, so it is written straight after the load, before
        // the first frame and before the visitor enters.
        object("Pool").get<host::TriggerEvents>()->exit_on_removal = counts_removal;
        object("Visitor").transform().set_position({0, 0, 2});
        world.step_frames(2);
        // The visitor stays at z 2, so nothing but the switching off can end its visit. With the
        // flag off the journal stays at the one entry.
        object("Visitor").set_active(false);
        world.step_frames(2);
        const std::vector<std::string> expected =
            counts_removal ? std::vector<std::string>{"Say in", "Say out"}
                           : std::vector<std::string>{"Say in"};
        EXPECT_EQ(calls(), expected);
    }
}

TEST_F(SceneEvents, ATimerRunsItsCallsOnceItsDelayAfterItsStart) {
    ASSERT_EQ(first(load(R"({"name": "Clock", "components": [{"type": "TimerEvent",
        "fields": {"delay": 1.5, "on_time": [{"target": "/Ears", "op": "Ping"}]}}]})")),
              "");
    // The delay is 1.5 s. The checks fall at 1.4 s and 1.6 s, a margin of 0.1 s on either side, so
    // they do not depend on the exact frame in which the timer fires.
    run_seconds(1.4f);
    EXPECT_TRUE(calls().empty());
    run_seconds(0.2f);
    EXPECT_EQ(calls(), std::vector<std::string>{"Ping"});
    // Several more delays' worth of time, which would show a timer that repeats.
    run_seconds(5);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(SceneEvents, ATimerOnAnObjectDeactivatedBeforeItsTimeNeverFires) {
    ASSERT_EQ(first(load(R"({"name": "Clock", "components": [{"type": "TimerEvent",
        "fields": {"delay": 1, "on_time": [{"target": "/Ears", "op": "Ping"}]}}]})")),
              "");
    run_seconds(0.5f);
    // The object is off from 0.5 s to 1.1 s, so the due time of 1 s passes while it is inactive.
    object("Clock").set_active(false);
    run_seconds(0.6f);
    object("Clock").set_active(true);
    // Three seconds would also be enough for a delay of 1 s that started again on reactivation, so
    // this rules out both a late call and a restarted count.
    run_seconds(3);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(object("Clock").get<host::TimerEvent>()->fired());
}

TEST_F(SceneEvents, AStateEntryIsABoolTurningTrueOrItsTriggerAndRunsOncePerEntry) {
    ASSERT_EQ(first(load(R"({"name": "Beast", "components": [{"type": "StateMachine"},
        {"type": "AnimationStateEvents", "fields": {"state": "attack",
          "on_enter": [{"target": "/Ears", "op": "Say", "arg": "attack"}]}}]})")),
              "");
    auto* machine = object("Beast").get<host::StateMachine>();
    // One frame passes with the bool still unset, so the change that follows is seen as an entry
    // and not as a state held from the start.
    world.step_frames(1);
    machine->set_bool("attack", true);
    world.step_frames(3);
    EXPECT_EQ(calls().size(), 1u) << "a state held for several frames is one entry";
    machine->set_bool("walk", true);
    machine->set_trigger("death");
    world.step_frames(1);
    EXPECT_EQ(calls().size(), 1u) << "other parameters are other states";
    // The false value has to last for a frame. Without the step between the two writes the
    // component would see true before and after, and no new entry.
    machine->set_bool("attack", false);
    world.step_frames(1);
    machine->set_bool("attack", true);
    world.step_frames(1);
    // The bool falls in the same frame as the trigger is set, so the third entry can come from the
    // trigger alone.
    machine->set_bool("attack", false);
    machine->set_trigger("attack");
    world.step_frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say attack", "Say attack", "Say attack"}));
}

TEST_F(SceneEvents, AStateHeldAtTheStartOrEnteredWhileDisabledIsNoEntry) {
    ASSERT_EQ(first(load(R"({"name": "Beast", "components": [{"type": "StateMachine"},
        {"type": "AnimationStateEvents", "enabled": false, "fields": {"state": "death",
          "on_enter": [{"target": "/Ears", "op": "Ping"}]}}]})")),
              "");
    auto* machine = object("Beast").get<host::StateMachine>();
    auto* events = object("Beast").get<host::AnimationStateEvents>();
    // The component is still disabled from the scene text here. Enabling it afterwards must not
    // run the calls for a trigger that was set earlier.
    machine->set_trigger("death");
    world.step_frames(1);
    events->set_enabled(true);
    world.step_frames(2);
    EXPECT_TRUE(calls().empty());
    // The same trigger while enabled does run the call, which shows that the silence above came
    // from the disabled state and not from a broken binding.
    machine->set_trigger("death");
    world.step_frames(1);
    EXPECT_EQ(calls(), std::vector<std::string>{"Ping"});
}

TEST_F(SceneEvents, AHitRunsItsCallsInOrderEachTime) {
    ASSERT_EQ(first(load(R"({"name": "Dog", "tag": "Flesh", "components": [{"type": "HitEvents",
        "fields": {"on_hit": [{"target": "/Ears", "op": "Say", "arg": "show"},
                              {"target": "/Ears", "op": "Ping"}]}}]})")),
              "");
    auto* events = object("Dog").get<host::HitEvents>();
    // No frame is stepped in this test: the bound calls run inside hit() itself, in the order of
    // the list.
    events->hit();
    events->hit();
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say show", "Ping", "Say show", "Ping"}));
}

TEST_F(SceneEvents, EventsBoundWronglyDoNotLoadAndSayWhatToFix) {
    struct Case {
        const char* objects;
        const char* problem;
    };
    // Each entry breaks one rule and names a fragment of the message expected for it. For example,
    // Say takes a string, so the number 3 as its argument must be reported with the operation's
    // name.
    const Case cases[] = {
        {R"({"name": "Pool", "components": [{"type": "TriggerEvents",
            "fields": {"on_enter": [{"target": "/Ears", "op": "Ping"}]}}]})",
         "needs a trigger collider on the same object"},
        {R"({"name": "Pool", "components": [
            {"type": "BoxVolume", "fields": {"is_trigger": true}}, {"type": "TriggerEvents"}]})",
         "binds nothing"},
        {R"({"name": "Pool", "components": [
            {"type": "BoxVolume", "fields": {"is_trigger": true}}, {"type": "TriggerEvents",
            "fields": {"on_exit": [{"target": "/Ears", "op": "Pong"}]}}]})",
         "Pong"},
        {R"({"name": "Clock", "components": [{"type": "TimerEvent", "fields": {"delay": 1,
            "on_time": [{"target": "/Ears", "op": "Say", "arg": 3}]}}]})",
         "Say"},
        {R"({"name": "Clock", "components": [{"type": "TimerEvent", "fields": {"delay": -1,
            "on_time": [{"target": "/Ears", "op": "Ping"}]}}]})",
         "delay must be 0 or more"},
        {R"({"name": "Beast", "components": [{"type": "AnimationStateEvents",
            "fields": {"state": "attack", "on_enter": [{"target": "/Ears", "op": "Ping"}]}}]})",
         "needs a StateMachine"},
        {R"({"name": "Beast", "components": [{"type": "StateMachine"},
            {"type": "AnimationStateEvents",
            "fields": {"on_enter": [{"target": "/Ears", "op": "Ping"}]}}]})",
         "state is empty"},
        {R"({"name": "Dog", "components": [{"type": "HitEvents"}]})", "binds nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const host::SceneProblems problems = load(c.objects);
        ASSERT_FALSE(problems.empty());
        // Only the first problem is compared, so the expected one must be reported ahead of any
        // others the same scene causes.
        EXPECT_NE(first(problems).find(c.problem), std::string::npos) << first(problems);
        EXPECT_FALSE(loaded);
    }
}

}  // namespace
