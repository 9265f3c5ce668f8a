// The lifecycle guarantees every game component relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/core/world.h"
#include "host/test_world.h"

namespace {

// Shared by all the recorders in this file, so the order of entries across objects can be
// compared. The fixture empties it before each test, and some tests clear it midway to look at one
// phase alone.
std::vector<std::string> journal;

// Writes its label and the name of each lifecycle call to the journal, which turns the order of
// calls into a list that tests can compare.
class Recorder : public host::Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}

protected:
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_frame() override {
        // Only the first frame is noted, so tests can step several frames without their number
        // showing in the expected journal.
        if (frames_++ == 0) note("first frame");
    }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

private:
    void note(const char* what) { journal.push_back(label_ + " " + what); }
    std::string label_;
    int frames_ = 0;
};

class Lifecycle : public WorldTest {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(Lifecycle, CreationAndEnableOfEveryObjectComeBeforeAnyStartThenFirstFrames) {
    load([](host::Scene& scene) {
        scene.create_object("A").add<Recorder>("a");
        scene.create_object("B").add<Recorder>("b");
    });
    // Loading alone creates and enables, object by object. Starts wait for the first step, where
    // both come before either first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a create", "a enable", "b create", "b enable"}));
    world.step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a create", "a enable", "b create", "b enable", "a start",
                                        "b start", "a first frame", "b first frame"}));
}

TEST_F(Lifecycle, AComponentFirstEnabledLaterStartsThenAndOnlyOnce) {
    Recorder* late = nullptr;
    load([&](host::Scene& scene) {
        late = &scene.create_object("Late").add<Recorder>("late");
        late->set_enabled(false);
    });
    // Three frames pass with the component disabled, and it is still created but neither enabled
    // nor started.
    world.step_frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"late create"}));
    late->set_enabled(true);
    world.step();
    // Turning it off and on again adds a disable and an enable, but no second start in the step
    // that follows.
    late->set_enabled(false);
    late->set_enabled(true);
    world.step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"late create", "late enable", "late start",
                                        "late first frame", "late disable", "late enable"}));
}

TEST_F(Lifecycle, ObjectsStartingInactiveAreCreatedOnFirstActivation) {
    host::GameObject* hidden = nullptr;
    load([&](host::Scene& scene) {
        hidden = &scene.create_object("Hidden");
        hidden->add<Recorder>("hidden");
        // Deactivated while the scene is still being built, so even its creation is held back.
        hidden->set_active(false);
    });
    world.step();
    EXPECT_TRUE(journal.empty());
    // Creation and enabling happen inside this call; the journal is read without another step.
    hidden->set_active(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden create", "hidden enable"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheChildrenOnceAndReactivatingEnablesThem) {
    host::GameObject* parent = nullptr;
    load([&](host::Scene& scene) {
        parent = &scene.create_object("Parent");
        auto& child = parent->create_child("Child");
        child.add<Recorder>("child");
        auto& off = parent->create_child("Off");
        off.add<Recorder>("off");
        // This child is inactive by itself, so it must stay silent when the parent is switched off
        // and on; no "off" line appears in either journal below.
        off.set_active(false);
    });
    world.step();
    journal.clear();
    parent->set_active(false);
    EXPECT_FALSE(parent->child(0).active_in_hierarchy());
    // The child's own flag is untouched by its parent, which is how reactivating the parent knows
    // to bring back this child and not the other.
    EXPECT_TRUE(parent->child(0).active_self());
    EXPECT_EQ(journal, (std::vector<std::string>{"child disable"}));
    parent->set_active(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child disable", "child enable"}));
    EXPECT_FALSE(parent->child(1).active_in_hierarchy());
}

TEST_F(Lifecycle, DestructionHappensAtTheEndOfTheFrameOrAfterADelayAndRefsEmpty) {
    host::GameObject* doomed = nullptr;
    host::GameObject* later = nullptr;
    load([&](host::Scene& scene) {
        doomed = &scene.create_object("Doomed");
        doomed->add<Recorder>("doomed");
        later = &scene.create_object("Later");
    });
    // Refs are used because the raw pointers would dangle once the objects are gone, while a Ref
    // turns empty.
    host::Ref<host::GameObject> doomed_ref(doomed), later_ref(later);
    world.step();
    world.destroy(*doomed);
    EXPECT_TRUE(doomed_ref);  // still there until the frame ends
    world.step();
    EXPECT_FALSE(doomed_ref);
    EXPECT_EQ(journal.back(), "doomed destroy");

    world.destroy(*later, 1.0);
    // At 60 frames a second, 59 frames are about 0.98 seconds, just short of the delay. Two more
    // bring it to about 1.02, which leaves a frame of slack for rounding.
    world.step_frames(59);
    EXPECT_TRUE(later_ref);
    world.step_frames(2);
    EXPECT_FALSE(later_ref);
}

TEST_F(Lifecycle, DestroyingTwiceIsLoggedAndHarmless) {
    host::GameObject* doomed = nullptr;
    load([&](host::Scene& scene) { doomed = &scene.create_object("Doomed"); });
    // Must exist before the calls below, or the message from the second one would be missed.
    host::LogCapture log;
    world.destroy(*doomed);
    world.destroy(*doomed);
    world.step();
    EXPECT_TRUE(log.contains("\"Doomed\" is already being destroyed"));
    EXPECT_EQ(world.scene().find_including_inactive("Doomed"), nullptr);
}

TEST_F(Lifecycle, SceneUnloadDisablesAndDestroysEverything) {
    load([](host::Scene& scene) { scene.create_object("A").add<Recorder>("a"); });
    world.step();
    world.register_scene("Other", [](host::Scene&, std::string&) { return true; });
    journal.clear();
    world.load_scene("Other");
    // The load is only a request at this point: the old scene stays current until the step carries
    // it out.
    EXPECT_EQ(world.scene().name(), "Test");
    world.step();
    EXPECT_EQ(world.scene().name(), "Other");
    EXPECT_EQ(journal, (std::vector<std::string>{"a disable", "a destroy"}));
}

// Destroys itself in its creation: destruction was asked for before it could
// be enabled, so it never is, however it came to be created.
class ShortLived : public Recorder {
public:
    ShortLived() : Recorder("short") {}

protected:
    void on_create() override {
        // Notes the creation first, so the journal shows that the component did get this far
        // before asking to be destroyed.
        Recorder::on_create();
        // Destroys the component and not its object, so the holder outlives it and can be searched
        // afterwards.
        host::world().destroy(*this);
    }
};

TEST_F(Lifecycle, AComponentDestroyedDuringItsCreationIsNeverEnabled) {
    struct Case {
        const char* how;
        bool starts_active;  // created with the scene, or on a later activation
        bool added_later;    // added to an object already in play
    };
    const Case cases[] = {
        {"with the scene", true, false},
        {"on activation", false, false},
        {"added during play", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        host::GameObject* holder = nullptr;
        load([&](host::Scene& scene) {
            holder = &scene.create_object("Holder");
            if (!c.added_later) holder->add<ShortLived>();
            holder->set_active(c.starts_active);
        });
        if (c.added_later) holder->add<ShortLived>();
        // Triggers the creation in the "on activation" case. In the other two the holder is
        // already active.
        holder->set_active(true);
        world.step();
        EXPECT_EQ(journal, (std::vector<std::string>{"short create", "short destroy"}));
        EXPECT_EQ(holder->get<ShortLived>(), nullptr);
        // The fixture clears the journal once per test, not once per case, so each case has to
        // leave it empty for the next.
        journal.clear();
    }
}

// Logs each pass it is called in, with the frame it was called in.
class PassRecorder : public host::Component {
public:
    explicit PassRecorder(std::string label) : label_(std::move(label)) {}
    // The object to destroy from the routine. Where it is left null, as on the doomed object's own
    // recorder, no routine or delayed call is started.
    host::GameObject* doomed = nullptr;

    // Runs up to the wait as soon as it is started, then resumes in the next frame after the late
    // calls. The destruction it asks for there is still applied at the end of that same frame.
    host::Routine next_frame_then_destroy() {
        note("routine runs at once");
        co_await host::wait(0);
        note("routine resumed");
        host::world().destroy(*doomed);
    }

protected:
    void on_start() override { note("start"); }
    void on_physics_step() override { note("physics"); }
    void on_frame() override {
        note("frame");
        // Limits the routine and the delayed call to frame 1, so each is started once and its
        // lines can be followed into frame 2.
        if (host::time().frame != 1 || !doomed) return;
        start_routine(next_frame_then_destroy());
        // A delay of zero still means the next frame: the call is made in frame 1 and its line
        // carries a 2.
        call_later(0, [this] { note("delayed call"); });
    }
    void on_late_frame() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

private:
    void note(const char* what) {
        journal.push_back(std::to_string(host::time().frame) + " " + label_ + " " + what);
    }
    std::string label_;
};

TEST_F(Lifecycle, AFrameRunsStartsPhysicsFramesLateCallsRoutinesThenDestruction) {
    // With other frame times a frame could hold no physics step or several, and the journal would
    // no longer have one physics line per frame.
    world.set_frame_time(world.time().fixed_delta);  // one physics step per frame
    load([](host::Scene& scene) {
        auto& runner = scene.create_object("Runner").add<PassRecorder>("runner");
        runner.doomed = &scene.create_object("Doomed");
        runner.doomed->add<PassRecorder>("doomed");
        // A disabled component must be passed over by every pass, so no "idle" line is expected.
        scene.create_object("Idle").add<PassRecorder>("idle").set_enabled(false);
    });
    // The third frame is there to show that the destroyed object gets no more calls.
    world.step_frames(3);
    // One line per pass, so the order reads off the page.
    // clang-format off
    EXPECT_EQ(journal, (std::vector<std::string>{
        "1 runner start", "1 doomed start",
        "1 runner physics", "1 doomed physics",
        "1 runner frame", "1 runner routine runs at once", "1 doomed frame",
        "1 runner late", "1 doomed late",
        "2 runner physics", "2 doomed physics",
        "2 runner frame", "2 doomed frame",
        "2 runner late", "2 doomed late",
        "2 runner routine resumed", "2 runner delayed call",
        "2 doomed disable", "2 doomed destroy",
        "3 runner physics", "3 runner frame", "3 runner late",
    }));
    // clang-format on
}

// Physics steps follow the scaled time that passed, at most eight per frame.
TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeAndALongFrameIsCappedNotCaughtUp) {
    class Counter : public host::Component {
    public:
        int steps = 0;

    protected:
        void on_physics_step() override { ++steps; }
    };
    struct Case {
        const char* what;
        float time_scale;
        float frame_time;  // seconds
        int frames;
        int steps;
    };
    // Sixty frames of 1/60 second make one second and 50 steps, so a step is 0.02 seconds; half
    // speed gives 25. A single frame of one second would also owe 50, but is cut to 8.
    const Case cases[] = {
        {"one second at 60 frames a second", 1, 1.f / 60, 60, 50},
        {"the same at half speed", 0.5f, 1.f / 60, 60, 25},
        {"paused", 0, 1.f / 60, 60, 0},
        {"one frame of a whole second", 1, 1, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counter* counter = nullptr;
        load([&](host::Scene& scene) { counter = &scene.create_object("C").add<Counter>(); });
        // Gets the start out of the way at normal speed; any physics step it makes is excluded by
        // the count taken below.
        world.step();  // the start
        world.set_time_scale(c.time_scale);
        world.set_frame_time(c.frame_time);
        const int before = counter->steps;
        world.step_frames(c.frames);
        EXPECT_EQ(counter->steps - before, c.steps);
        // The world is shared by the cases, so the scale and frame time go back to normal before
        // the next one loads and takes its first step.
        world.set_time_scale(1);
        world.set_frame_time(1.f / 60);
    }
}

TEST_F(Lifecycle, SearchesSeeActiveObjectsOnlyUnlessAskedOtherwise) {
    load([](host::Scene& scene) {
        // The hidden object is created first and shares its name with the shown one, so a search
        // that ignored activity would return it. The tags tell the two apart.
        auto& hidden = scene.create_object("Crosshair(Clone)");
        hidden.set_active(false);
        scene.create_object("Crosshair(Clone)").set_tag("Shown");
    });
    host::GameObject* found = world.scene().find("Crosshair(Clone)");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->tag(), "Shown");
    EXPECT_EQ(world.scene().find_including_inactive("Crosshair(Clone)")->tag(), "Untagged");
    EXPECT_EQ(world.scene().find_with_tag("Shown"), found);
}

}  // namespace

namespace {

class Marker : public host::Component {};

// What a first-of-a-type search must answer: a fresh walk in scene order.
Marker* walked_first(const host::Scene& scene, bool active_only) {
    Marker* found = nullptr;
    scene.visit([&](host::GameObject& o) {
        // Returning true carries the walk on to the next object; the final return stops it at the
        // first Marker.
        if (active_only && !o.active_in_hierarchy()) return true;
        found = o.get<Marker>();
        return found == nullptr;
    });
    return found;
}

// Searches remember their answer between structure changes; after each kind
// of change they must answer as a fresh walk does.
TEST_F(Lifecycle, RememberedTypeSearchesFollowEveryStructureChange) {
    host::GameObject* a = nullptr;
    host::GameObject* b = nullptr;
    host::GameObject* holder = nullptr;
    load([&](host::Scene& scene) {
        a = &scene.create_object("A");
        b = &scene.create_object("B");
        holder = &scene.create_object("Holder");
    });
    host::Scene& scene = world.scene();
    // One step of a running sequence, not a case on its own: each starts from the scene the
    // earlier ones left.
    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* expected_active;  // name of the object the active search finds
    };
    // Set by the "earlier one added" step and used by a later step that destroys it, so those two
    // must keep their order.
    Marker* on_a = nullptr;
    // Order in the scene decides the answer. A comes before B until it is moved under Holder,
    // which was created after B; from then on B is found first while it is active and has its
    // Marker.
    const std::vector<Change> changes = {
        {"nothing to find yet", [] {}, nullptr},
        {"a component added", [&] { b->add<Marker>(); }, "B"},
        {"an earlier one added", [&] { on_a = &a->add<Marker>(); }, "A"},
        {"its object deactivated", [&] { a->set_active(false); }, "B"},
        {"its object reactivated", [&] { a->set_active(true); }, "A"},
        {"moved after the other", [&] { a->set_parent(holder); }, "B"},
        {"the other deactivated", [&] { b->set_active(false); }, "A"},
        {"the other reactivated", [&] { b->set_active(true); }, "B"},
        {"the other destroyed", [&] { world.destroy(*b->get<Marker>()); }, "A"},
        {"the frame's destroys applied", [&] { world.step(); }, "A"},
        {"a new object added last", [&] { scene.create_object("C").add<Marker>(); }, "A"},
        {"the found one destroyed", [&] { world.destroy(*on_a); }, "C"},
        {"the last one's object destroyed",
         [&] {
             // Destroying an object takes effect at the end of the frame, so the step is part of
             // this change. The Marker destroys above are expected to show in the searches at
             // once.
             world.destroy(*scene.find("C"));
             world.step();
         },
         nullptr},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        (void)scene.find_first<Marker>();  // remember the answer before the change
        (void)scene.find_first_including_inactive<Marker>();
        change.apply();
        // Both searches are checked after every change, since a deactivation can alter the active
        // answer and leave the other as it was.
        EXPECT_EQ(scene.find_first<Marker>(), walked_first(scene, true));
        EXPECT_EQ(scene.find_first_including_inactive<Marker>(), walked_first(scene, false));
        Marker* found = scene.find_first<Marker>();
        // An empty name stands for "nothing found" on both sides, so a null result can be compared
        // and printed like the rest.
        EXPECT_EQ(found ? found->object().name() : "",
                  change.expected_active ? change.expected_active : "");
    }
}

}  // namespace
