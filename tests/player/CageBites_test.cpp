// The cage: every animal body entering its trigger hurts the first-person
// player, with no cool-down.
#include "player/CageBites.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/physics/body.h"
#include "host/physics/collider.h"
#include "support/play_world.h"

namespace {

// The cage is a 4-unit trigger costing 15 points per entry. Its sound source is added before the
// component under test, and one step runs before any body appears.
class CagePlayerHealth : public test_support::PlayWorld {
protected:
    CagePlayerHealth() {
        kit = &make("FPS Player").add<host::fps::Player>();
        cage = &make("Cage");
        auto& volume = cage->add<host::BoxVolume>();
        volume.is_trigger = true;
        volume.size = {4, 4, 4};
        audio = &cage->add<host::SoundSource>();
        audio->clip = host::SoundClip("cage_hit");
        health = &cage->add<CageBites>();
        health->Player_Health_Dec_Val = 15;
        world.step();
    }
    // A body that drifts into the cage from outside.
    host::GameObject& body_entering(const char* name, const char* tag, float x) {
        // The sign of x picks the direction, so the body heads toward smaller x when it starts on
        // the positive side. From x 3 with radius 0.5 it reaches the cage's face at x 2 after
        // moving 0.5, about 0.05 seconds at speed 10.
        auto& o = make(name);
        o.set_tag(tag);
        o.transform().set_position({x, 0, 0});
        o.add<host::SphereVolume>().radius = 0.5f;
        auto& b = o.add<host::Body>();
        b.use_gravity = false;
        b.velocity = {x > 0 ? -10.f : 10.f, 0, 0};
        return o;
    }
    int plays() const {
        int n = 0;
        // The comparison adds 1 for each exact match, so other entries in the history are not
        // counted.
        for (const auto& h : audio->history()) n += h == "play cage_hit";
        return n;
    }

    host::fps::Player* kit;
    host::GameObject* cage;
    host::SoundSource* audio;
    CageBites* health;
};

// Equal distances on opposite sides bring both bodies in together; two hits of 15 take 100 down to
// 70.
TEST_F(CagePlayerHealth, TwoBodiesEnteringInOneStepHurtTwiceAndSoundTwice) {
    host::LogCapture log;
    body_entering("Shark (1)", "Flesh", 3);
    body_entering("Shark (2)", "Flesh", -3);
    run_for(0.5);
    EXPECT_FLOAT_EQ(kit->hit_points, 70);
    EXPECT_EQ(plays(), 2);
    EXPECT_TRUE(log.contains("shaerkShark (1)"));
    EXPECT_TRUE(log.contains("shaerkShark (2)"));
    EXPECT_EQ(kit->last_attacker(), cage);
    EXPECT_TRUE(kit->last_damage_melee());
}

TEST_F(CagePlayerHealth, OtherTagsDoNothing) {
    body_entering("Crate", "Untagged", 3);
    body_entering("Player body", "Player", -3);
    run_for(0.5);
    EXPECT_FLOAT_EQ(kit->hit_points, 100);
    EXPECT_EQ(plays(), 0);
}

// The second cage has no sound source, and the kit player is inactive but still readable through
// its pointer. The body goes from 53 to about 48, so it never comes near the first cage.
TEST_F(CagePlayerHealth, WithoutAKitPlayerOrASoundAnEntryOnlyLogs) {
    kit->object().set_active(false);
    auto& other_cage = make("Cage 2");
    other_cage.transform().set_position({50, 0, 0});
    auto& volume = other_cage.add<host::BoxVolume>();
    volume.is_trigger = true;
    volume.size = {4, 4, 4};
    other_cage.add<CageBites>().Player_Health_Dec_Val = 15;
    world.step();
    host::LogCapture log;
    body_entering("Shark", "Flesh", 53);
    run_for(0.5);
    EXPECT_TRUE(log.contains("shaerkShark"));
    EXPECT_FLOAT_EQ(kit->hit_points, 100);
    EXPECT_EQ(plays(), 0);
}

}  // namespace
