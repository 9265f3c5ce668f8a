// Scene switching, process-wide values and events.
#include "host/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/event.h"
#include "host/core/log.h"

namespace {

int g_survivor = 0;  // stands for a process-wide value of the game
// Written in the frame that asks for the load and compared with the clock after it, to show that
// the switch uses up no frame.
std::uint64_t g_asked_in_frame = 0;

class SceneAsker : public host::Component {
protected:
    void on_frame() override {
        // Acts on its second frame and just once, because the counter passes 2 and never returns
        // to it.
        if (++frames == 2) {
            g_survivor = 42;
            // The call only notes the request. This function runs on in the old scene, which is
            // why the second request and the frame number can still follow.
            host::world().load_scene("Second");
            host::world().load_scene("Third");  // the first request of a frame wins
            g_asked_in_frame = host::time().frame;
        }
    }

private:
    int frames = 0;
};

std::vector<std::string> g_witnessed;  // scene names seen by frame calls

class Witness : public host::Component {
protected:
    // Looks up the current scene on every call, so a switch in the middle of a frame would show as
    // "Second" in the record.
    void on_frame() override { g_witnessed.push_back(host::scene().name()); }
};

TEST(World, ASceneLoadAskedForMidFrameHappensAfterTheFrameAndStaticsSurvive) {
    host::World world;
    // Creation order decides the order of the frame calls, so the witness has to be created second
    // to see what the asker's request did.
    world.register_scene("First", [](host::Scene& s, std::string&) {
        s.create_object("Asker").add<SceneAsker>();
        s.create_object("Witness").add<Witness>();  // runs after the asker
        return true;
    });
    world.register_scene("Second", [](host::Scene&, std::string&) { return true; });
    world.register_scene("Third", [](host::Scene&, std::string&) { return true; });
    ASSERT_TRUE(world.load_scene_now("First"));
    // The record is global and outlives a single test, so it is emptied before the two frames that
    // count.
    g_witnessed.clear();
    world.step();
    world.step();  // the asker asks here; the witness runs after it in the same frame
    EXPECT_EQ(g_witnessed, (std::vector<std::string>{"First", "First"}));
    EXPECT_EQ(world.scene().name(), "Second");
    EXPECT_EQ(world.time().frame, g_asked_in_frame) << "loaded at the end of the asking frame";
    EXPECT_EQ(g_survivor, 42);
}

TEST(World, AnUnknownSceneIsLoggedAndTheGameStaysWhereItIs) {
    host::World world;
    world.register_scene("Here", [](host::Scene& s, std::string&) {
        s.create_object("Thing");
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("Here"));
    host::LogCapture log;
    // A load request returns nothing to its caller, so an unknown name shows up in the log once
    // the step carries it out. load_scene_now answers directly with false.
    world.load_scene("Nowhere");
    world.step();
    EXPECT_EQ(world.scene().name(), "Here");
    EXPECT_TRUE(log.contains("scene \"Nowhere\" does not exist"));
    EXPECT_FALSE(world.load_scene_now("Nowhere"));
    // The old scene's object is still there, so a failed load must not clear the scene before it
    // knows the new one exists.
    EXPECT_NE(world.scene().find("Thing"), nullptr);
}

TEST(World, TimeScaleAndGameTimeSurviveASceneLoad) {
    host::World world;
    world.register_scene("A", [](host::Scene&, std::string&) { return true; });
    ASSERT_TRUE(world.load_scene_now("A"));
    world.step_frames(60);
    // Set after the 60 full-speed frames, so the clock stands at 60 / 60 = 1 s and the load must
    // not reset it. The next frame then advances by half of 1 / 60.
    world.set_time_scale(0.5f);
    ASSERT_TRUE(world.load_scene_now("A"));
    EXPECT_FLOAT_EQ(world.time().time_scale, 0.5f);
    EXPECT_NEAR(world.time().time, 1.0, 1e-6);
    world.step();
    EXPECT_FLOAT_EQ(world.time().delta, 0.5f / 60.f);
}

class Listener : public host::Component {
public:
    // Notes the message first and then changes the very event that is calling it, which is the
    // situation the test is about.
    void heard(const std::string& what) {
        log.push_back(what);
        if (remove_other && other) event->remove(*other, &Listener::heard);
        if (add_late && late) event->add(*late, &Listener::heard);
    }
    std::vector<std::string> log;
    host::Event<const std::string&>* event = nullptr;
    Listener* other = nullptr;
    Listener* late = nullptr;
    bool remove_other = false;
    bool add_late = false;
};

TEST(Events, HandlersRemovedOrAddedDuringARaiseAreSafe) {
    host::World world;
    host::Event<const std::string&> event;
    Listener *first = nullptr, *second = nullptr, *third = nullptr;
    world.register_scene("E", [&](host::Scene& s, std::string&) {
        first = &s.create_object("1").add<Listener>();
        second = &s.create_object("2").add<Listener>();
        third = &s.create_object("3").add<Listener>();
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("E"));
    for (Listener* l : {first, second, third}) l->event = &event;
    // Only the first two are added here. The third merely knows the event and gets in through the
    // first one's handler.
    event.add(*first, &Listener::heard);
    event.add(*second, &Listener::heard);
    first->remove_other = true;
    first->other = second;  // removed before its turn: skipped
    first->add_late = true;
    first->late = third;  // added during the raise: runs from the next raise on
    // The first handler removes the second and adds the third while the event is still working
    // through its handlers. Only the first hears "fps".
    event.raise("fps");
    EXPECT_EQ(first->log.size(), 1u);
    EXPECT_TRUE(second->log.empty());
    EXPECT_TRUE(third->log.empty());
    // Switched off so that the next raise does not add the third a second time. remove_other stays
    // on, so that raise also asks to remove a handler that is already gone.
    first->add_late = false;
    event.raise("chrt");
    EXPECT_EQ(third->log, std::vector<std::string>{"chrt"});
}

// Appends its name to a shared record; the first time, it raises the event
// again from inside the handler.
class Chorus : public host::Component {
public:
    void heard(int round) {
        record->push_back(name + std::to_string(round));
        // The check on the round ends the nesting: the inner raise passes 2 and triggers no
        // further one.
        if (round == 1 && raise_again) event->raise(2);
    }
    std::string name;
    std::vector<std::string>* record = nullptr;
    host::Event<int>* event = nullptr;
    bool raise_again = false;
};

TEST(Events, HandlersRunInTheOrderTheyWereAddedAndARaiseInsideARaiseFinishesFirst) {
    host::World world;
    host::Event<int> event;
    std::vector<std::string> record;
    std::vector<Chorus*> voices;
    world.register_scene("E", [&](host::Scene& s, std::string&) {
        // Created as c, a, b, which become the indexes 0, 1 and 2 in voices.
        for (const char* name : {"c", "a", "b"}) {
            Chorus& voice = s.create_object(name).add<Chorus>();
            voice.name = name;
            voice.record = &record;
            voice.event = &event;
            voices.push_back(&voice);
        }
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("E"));
    // Added in another order than the scene's, so the order of adding is what counts.
    for (int i : {1, 2, 0}) event.add(*voices[i], &Chorus::heard);
    voices[2]->raise_again = true;  // "b", the second one added
    event.raise(1);
    // Round 1 reaches a and then b, whose handler raises round 2. That one runs through a, b and c
    // before b returns, so c hears round 2 before round 1.
    EXPECT_EQ(record, (std::vector<std::string>{"a1", "b1", "a2", "b2", "c2", "c1"}));
}

TEST(Events, HandlersOfDestroyedOwnersAreSkipped) {
    host::World world;
    host::Event<const std::string&> event;
    Listener* gone = nullptr;
    world.register_scene("E", [&](host::Scene& s, std::string&) {
        gone = &s.create_object("gone").add<Listener>();
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("E"));
    // Nobody removes this handler by hand, so the event itself has to notice that its owner went
    // away with the scene.
    event.add(*gone, &Listener::heard);
    world.register_scene("Empty", [](host::Scene&, std::string&) { return true; });
    ASSERT_TRUE(world.load_scene_now("Empty"));
    event.raise("fps");  // must not touch the freed listener
    // Asked only after the raise, so this does not tell whether the entry was dropped by the scene
    // load or by the raise.
    EXPECT_TRUE(event.empty());
}

}  // namespace
