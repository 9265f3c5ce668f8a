// Route checkpoints: who counts, the delayed release of the walkers, and the
// route's end failing the level.
#include "play/RouteCheckpoint.h"

#include <gtest/gtest.h>

#include "game/prefs_keys.h"
#include "host/animation/animation.h"
#include "host/navigation/nav_agent.h"
#include "host/physics/character_mover.h"
#include "host/physics/collider.h"
#include "support/wildlife_world.h"
#include "wildlife/LoopWalker.h"

namespace {

// Builds a checkpoint with two walkers as children and offers a direct way to enter it. The tests
// then move time forward and read the walkers' state and the saved result.
class CheckPoint : public test_support::WildlifeWorld {
protected:
    CheckPoint() {
        // The failing level loads this scene by name, so it has to be registered; an empty one
        // that reports success is enough.
        world.register_scene("LevelComplet", [](host::Scene&, std::string&) { return true; });
        ground();
        make("LevelManager").add<PlayController>();
        host::GameObject& o = make("Checkpoint");
        auto& volume = o.add<host::BoxVolume>();
        volume.size = {6, 4, 6};
        volume.is_trigger = true;
        checkpoint = &o.add<RouteCheckpoint>();
        checkpoint->Run_Delay_Time = 1.5f;
        first = &walker("Gazelle (1)", o);
        // A child without a state machine or a walker, placed between the two gazelles. The
        // release has to pass over it and still reach the second one.
        make("Sign", &o);
        second = &walker("Gazelle (2)", o);
    }

    // Makes a walker at rest: idle is set, its route is disabled and its only point lies 5 units
    // ahead along x.
    host::StateMachine& walker(const char* name, host::GameObject& parent) {
        host::GameObject& w = make_at(name, {20, 0, 0}, &parent);
        w.add<host::NavAgent>();
        auto& anim = w.add<host::StateMachine>();
        anim.set_bool("idle", true);
        auto& route = w.add<LoopWalker>();
        route.points = {&make_at("Point", {25, 0, 0})};
        route.set_enabled(false);
        return anim;
    }
    // Calls the trigger handler directly, so no physics is involved. Each call makes a new object,
    // so a repeated entry comes from another object with the same name.
    void enter(const char* name, const char* tag = "Player") {
        host::GameObject& o = make(name);
        o.set_tag(tag);
        checkpoint->on_trigger_enter(o.add<host::SphereVolume>());
    }
    // A release has three parts, and all must hold: walk on, idle off and the route enabled.
    static bool released(const host::StateMachine& anim) {
        return anim.get_bool("walk") && !anim.get_bool("idle") &&
               anim.object().get<LoopWalker>()->enabled();
    }
    bool failed() const { return prefs.get_string(prefs_keys::LevelEnd) == "GameOver"; }

    RouteCheckpoint* checkpoint = nullptr;
    host::StateMachine* first = nullptr;
    host::StateMachine* second = nullptr;
};

// The visitor and the checkpoint's two flags go in; released and failed are the outcome expected.
struct EntryCase {
    const char* name;
    const char* tag;
    bool release;
    bool way_end;
    bool released;
    bool failed;
};

class Entries : public CheckPoint, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(Entries, OnlyTheFirstPersonPlayerReleasesOrFails) {
    const EntryCase& c = GetParam();
    checkpoint->is_Start_Move_Childs = c.release;
    checkpoint->is_Way_End = c.way_end;
    checkpoint->Run_Delay_Time = 1;
    // Lets the new components start before the first entry reaches them.
    world.step();
    enter(c.name, c.tag);
    run_for(1.1);
    // Read at 1.1 seconds, after the release at 1 but before the route's end loads another scene
    // at about 2. The walkers belong to the old scene, so they must not be read after that.
    EXPECT_EQ(released(*first), c.released);
    EXPECT_EQ(released(*second), c.released);
    run_for(1);
    EXPECT_EQ(failed(), c.failed);
    EXPECT_EQ(world.scene().name(), c.failed ? "LevelComplet" : "Test");
}

// The first four rows try every combination of the two flags, which work independently. The last
// three have both flags on but another visitor: even "FPS Player (1)" with the right tag is
// ignored, so the name must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, Entries,
    ::testing::Values(EntryCase{"FPS Player", "Player", true, false, true, false},
                      EntryCase{"FPS Player", "Player", false, true, false, true},
                      EntryCase{"FPS Player", "Player", true, true, true, true},
                      EntryCase{"FPS Player", "Player", false, false, false, false},
                      EntryCase{"ThirdPersonController (Player)", "Player", true, true, false,
                                false},
                      EntryCase{"Jeep", "Vehicle", true, true, false, false},
                      EntryCase{"FPS Player (1)", "Player", true, true, false, false}));

// The delay is 1.5 seconds, so the walkers still rest at 1.4 and both walk at 1.6.
TEST_F(CheckPoint, TheReleaseWaitsItsDelayAndWalksEveryChildThatCanWalk) {
    checkpoint->is_Start_Move_Childs = true;
    world.step();
    enter("FPS Player");
    run_for(1.4);
    EXPECT_FALSE(released(*first));
    run_for(0.2);
    EXPECT_TRUE(released(*first));
    EXPECT_TRUE(released(*second));
    // A released walker sets off along its route.
    run_for(1);
    // The walker started at x = 20 and heads for 25, so passing 20.5 shows real movement and not
    // just changed flags.
    EXPECT_GT(first->transform().position().x, 20.5f);
}

// Entries at 0 and 0.5 seconds with a delay of 1 give releases at 1 and 1.5. The second entry
// neither cancels nor restarts the first.
TEST_F(CheckPoint, EachEntryStartsItsOwnReleaseEvenBeforeTheLastOneEnded) {
    checkpoint->is_Start_Move_Childs = true;
    checkpoint->Run_Delay_Time = 1;
    world.step();
    enter("FPS Player");
    run_for(0.5);
    enter("FPS Player");
    run_for(0.55);
    ASSERT_TRUE(released(*first));
    // Stop the walker again; the second entry's release sets it off once more.
    first->set_bool("walk", false);
    first->set_bool("idle", true);
    run_for(0.4);
    // Now at 1.45 seconds, just before the second release; the next check, at 1.55, is just after
    // it.
    EXPECT_FALSE(released(*first));
    run_for(0.1);
    EXPECT_TRUE(released(*first));
}

// The route's end has its own wait of about 2 seconds, bracketed here by checks at 1.9 and 2.1. It
// doesn't wait for the release, which is not due until 3.
TEST_F(CheckPoint, TheRouteEndLoadsTheResultBeforeALongerRelease) {
    checkpoint->is_Start_Move_Childs = true;
    checkpoint->is_Way_End = true;
    checkpoint->Run_Delay_Time = 3;
    world.step();
    enter("FPS Player");
    run_for(1.9);
    EXPECT_FALSE(failed());
    run_for(0.2);
    EXPECT_TRUE(failed());
    EXPECT_EQ(world.scene().name(), "LevelComplet");
}

// Goes through the physics instead of calling the handler. The volume reaches 3 units from its
// centre along z, so the player starts outside at 15, and the step before the move lets the world
// see it there first.
TEST_F(CheckPoint, AWalkIntoTheVolumeCountsLikeAnyEntry) {
    checkpoint->is_Start_Move_Childs = true;
    checkpoint->Run_Delay_Time = 0.5f;
    host::GameObject& player = make_at("FPS Player", {0, 1, 15});
    player.set_tag("Player");
    player.add<host::CharacterMover>();
    world.step();
    player.transform().set_position({0, 1, 0});
    run_for(0.7);
    EXPECT_TRUE(released(*first));
}

}  // namespace
