// First-person hits: bullets resolved by ray, arrows that fly and stick, and
// the game's hit operation called on "Flesh" objects only.
#include "host/kits/fps_shots.h"

#include <gtest/gtest.h>

#include "host/core/check.h"
#include "host/core/log.h"
#include "host/events/hit_events.h"
#include "host/kits/fps_arrow.h"
#include "host/kits/fps_look.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/physics/character_mover.h"
#include "host/physics/collider.h"
#include "support/game_doubles.h"
#include "support/kit_ports.h"
#include "support/play_world.h"

namespace {

// The player looks along z from a camera 0.6 above its origin, and the targets stand in that line.
// Tests add a weapon and targets, step one frame to start everything, and then pull the trigger.
class FpsShots : public test_support::PlayWorld {
protected:
    FpsShots() {
        // The route gives the tag an object must have, the component to look for on it and the
        // operation to call there.
        ports->hits = {"Flesh", "AnimalHealthDouble", "HealthStatus"};
        // Copies the fixture's input on each read, so a test changes the member and the next frame
        // picks it up.
        ports->read_input = [this](const host::fps::Player&, host::fps::InputState& in) {
            in = input;
            return true;
        };
        player_object = &make("FPS Player");
        player_object->add<host::CharacterMover>();
        player = &player_object->add<host::fps::Player>();
        auto& camera = make("Camera", player_object);
        camera.transform().set_local_position({0, 0.6f, 0});
        camera.add<host::fps::Look>();
        holder = &make("Weapons", &camera);
        manager = &holder->add<host::fps::WeaponManager>();
    }
    // Also makes the new weapon the starting one, so call it before the first frame, when the
    // manager gives out the starting weapon.
    host::fps::Weapon& weapon(int slot, host::fps::WeaponKind kind) {
        auto& w = make("Weapon", holder).add<host::fps::Weapon>();
        w.slot = slot;
        w.kind = kind;
        manager->starting_slot = slot;
        return w;
    }
    // A 2-unit cube centred at camera height, so a level shot meets its middle and its near face
    // lies 1 unit before z. Without the health component the object must not be passed to hits(),
    // which dereferences it.
    host::GameObject& target(const char* name, const char* tag, float z, bool with_health = true) {
        auto& o = make(name);
        o.set_tag(tag);
        o.transform().set_position({0, 0.6f, z});
        o.add<host::BoxVolume>().size = {2, 2, 2};
        if (with_health) o.add<test_support::AnimalHealthDouble>();
        return o;
    }
    int hits(host::GameObject& o) { return o.get<test_support::AnimalHealthDouble>()->hits; }
    // The second frame lets go of the trigger, so that the next pull counts as a new press. One
    // pull takes two frames.
    void pull_trigger() {
        input.fire_hold = true;
        world.step();
        input.fire_hold = false;
        world.step();
    }

    test_support::ScopedFpsPorts ports;
    host::fps::InputState input;
    host::GameObject* player_object;
    host::fps::Player* player;
    host::GameObject* holder;
    host::fps::WeaponManager* manager;
};

TEST_F(FpsShots, UntilTheGameInstallsARouteNoHitReachesTheGame) {
    ports->hits = {};
    weapon(7, host::fps::WeaponKind::bullet);
    auto& deer = target("Deer", "Flesh", 20);
    world.step();
    host::LogCapture log;
    pull_trigger();
    EXPECT_EQ(hits(deer), 0);
    EXPECT_FALSE(log.contains("hitting"));
}

TEST_F(FpsShots, ARouteToAnUnregisteredComponentOrOperationStopsTheProgram) {
    // The stop comes from a programmer check. In a build without those checks the program would
    // carry on and the death test would fail.
    if (!host::kChecksOn) GTEST_SKIP() << "programmer checks are off in this build";
    // The threadsafe style runs the test binary again for the child process instead of continuing
    // straight from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    weapon(7, host::fps::WeaponKind::bullet);
    target("Deer", "Flesh", 20);
    world.step();
    // The first route misnames the component and the second the operation, so each name is checked
    // by itself. The stop happens in a child process, so the trigger is still unpulled here when
    // the second route is tried.
    for (const host::fps::HitRoute& route :
         {host::fps::HitRoute{"Flesh", "RenamedHealth", "HealthStatus"},
          host::fps::HitRoute{"Flesh", "AnimalHealthDouble", "RenamedHit"}}) {
        ports->hits = route;
        EXPECT_DEATH(pull_trigger(), "programmer error: the first-person hit route names")
            << route.component << "." << route.operation;
    }
}

TEST_F(FpsShots, ABulletOnAFleshObjectCallsTheGameThenLogsHitting) {
    weapon(7, host::fps::WeaponKind::bullet);
    auto& deer = target("Deer", "Flesh", 20);
    world.step();
    host::LogCapture log;
    pull_trigger();
    // The two frames of the pull are enough for a target 20 units away, because the bullet is a
    // ray and has no flight time.
    EXPECT_EQ(hits(deer), 1);
    EXPECT_TRUE(log.contains("hitting"));
}

TEST_F(FpsShots, ABulletOnAnUntaggedObjectCallsNothing) {
    weapon(7, host::fps::WeaponKind::bullet);
    // The rock carries the health component too, so its zero hits are due to the missing tag and
    // not to a missing receiver.
    auto& rock = target("Rock", "Untagged", 10);
    auto& deer = target("Deer", "Flesh", 20);
    world.step();
    host::LogCapture log;
    pull_trigger();
    EXPECT_EQ(hits(rock), 0);
    EXPECT_EQ(hits(deer), 0) << "the rock stops the bullet";
    EXPECT_FALSE(log.contains("hitting"));
}

TEST_F(FpsShots, AFleshObjectWithoutTheHealthComponentIsNotDamaged) {
    weapon(7, host::fps::WeaponKind::bullet);
    target("Carcass", "Flesh", 10, false);
    world.step();
    host::LogCapture log;
    pull_trigger();
    // A target without the component is an ordinary case: the hit is still logged and the program
    // goes on. It differs from a route naming a component that is not registered at all.
    EXPECT_TRUE(log.contains("hitting"));
}

TEST_F(FpsShots, EachHitOnAFleshObjectRunsItsHitEventsWithOrWithoutTheHealth) {
    weapon(7, host::fps::WeaponKind::bullet);
    auto& bare = target("Wild dog", "Flesh", 10, false);
    auto& events = bare.add<host::HitEvents>();
    world.step();
    pull_trigger();
    // Waits out the weapon's fire interval, or the second pull could come too early to fire.
    run_for(2);
    pull_trigger();
    EXPECT_EQ(events.hits(), 2);
    bare.set_tag("Untagged");
    run_for(2);
    pull_trigger();
    EXPECT_EQ(events.hits(), 2) << "an untagged object hears no hit";

    // The deer takes the same place at z 10, so the first target is switched off to clear the line
    // of fire.
    bare.set_active(false);
    auto& deer = target("Deer", "Flesh", 10);
    auto& deer_events = deer.add<host::HitEvents>();
    deer_events.set_enabled(false);
    run_for(2);
    pull_trigger();
    // The health is called although the hit events are disabled: the two are reached
    // independently.
    EXPECT_EQ(hits(deer), 1);
    EXPECT_EQ(deer_events.hits(), 0) << "a disabled event runs nothing";
}

TEST_F(FpsShots, ABulletStopsAtItsRange) {
    auto& gun = weapon(2, host::fps::WeaponKind::bullet);
    // The deer's near face is 19 units away, beyond this range.
    gun.range = 15;
    auto& deer = target("Deer", "Flesh", 20);
    world.step();
    pull_trigger();
    EXPECT_EQ(hits(deer), 0);
}

TEST_F(FpsShots, AKnifeHitsOnlyAtArmsLength) {
    auto& knife = weapon(1, host::fps::WeaponKind::melee);
    knife.range = 2.5f;
    auto& deer = target("Deer", "Flesh", 4);  // its near face 3 units away
    world.step();
    pull_trigger();
    EXPECT_EQ(hits(deer), 0);
    // With its centre at z 3 the near face is 2 units away, inside the range of 2.5. Before the
    // move it was 3 units away.
    deer.transform().set_position({0, 0.6f, 3});
    run_for(knife.fire_interval);
    pull_trigger();
    EXPECT_EQ(hits(deer), 1);
}

TEST_F(FpsShots, AnArrowFliesSticksOnceAndLogsHitBow) {
    auto& bow = weapon(8, host::fps::WeaponKind::arrow);
    bow.arrow_speed = 40;
    auto& deer = target("Deer", "Flesh", 10);
    world.step();
    host::LogCapture log;
    pull_trigger();
    host::GameObject* arrow = world.scene().find("Arrow");
    ASSERT_NE(arrow, nullptr);
    // The near face is 9 units away, which takes about 0.23 s at 40 units per second, longer than
    // the pull of the trigger.
    EXPECT_EQ(hits(deer), 0) << "still in flight";
    run_for(1);
    EXPECT_EQ(hits(deer), 1);
    EXPECT_TRUE(log.contains("...HitBow.."));
    EXPECT_FALSE(log.contains("hitting"));
    EXPECT_EQ(arrow->parent(), &deer);
    auto* flight = arrow->get<host::fps::Arrow>();
    EXPECT_TRUE(flight->stuck());
    // The move happens after the arrow has stuck. The arrow must follow as a child of the deer,
    // and the further second must not count a second hit.
    deer.transform().set_position({5, 0.6f, 10});
    run_for(1);
    EXPECT_EQ(hits(deer), 1);
    EXPECT_NEAR(arrow->transform().position().x, 5, 0.01f) << "it rides along with the deer";
}

TEST_F(FpsShots, AnArrowFallsUnderGravity) {
    auto& bow = weapon(8, host::fps::WeaponKind::arrow);
    bow.arrow_speed = 10;
    world.step();
    pull_trigger();
    host::GameObject* arrow = world.scene().find("Arrow");
    ASSERT_NE(arrow, nullptr);
    const float start = arrow->transform().position().y;
    run_for(1);
    // An arrow shot level falls about 0.5 * 9.81 * 1 = 4.9 units in one second. The starting
    // height is read shortly after the launch, so the match is approximate.
    EXPECT_NEAR(start - arrow->transform().position().y, 0.5f * 9.81f, 0.3f);
    run_for(10);
    EXPECT_EQ(world.scene().find("Arrow"), nullptr) << "removed after its lifetime";
}

TEST_F(FpsShots, AnArrowIntoUntaggedScenerySticksWithoutCallingTheGame) {
    weapon(8, host::fps::WeaponKind::arrow);
    // The tree has the health component, so it is the tag that keeps the game from being called.
    auto& tree = target("Tree", "Untagged", 10);
    world.step();
    host::LogCapture log;
    pull_trigger();
    run_for(1);
    EXPECT_EQ(hits(tree), 0);
    EXPECT_FALSE(log.contains("HitBow"));
    EXPECT_TRUE(world.scene().find("Arrow")->get<host::fps::Arrow>()->stuck());
}

}  // namespace
