// The first-person kit's player: damage, death, the "Die" message, the
// crosshair made at creation, look limits and the input it reads.
#include "host/kits/fps_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/reflect.h"
#include "host/core/text.h"
#include "host/kits/fps_look.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/physics/character_mover.h"
#include "host/physics/collider.h"
#include "support/kit_ports.h"
#include "support/play_world.h"

namespace {

// What the kit's health reference receives, with the kit's state at each call.
class KitHealthDouble : public host::Component {
public:
    // Must point at the player under test before any call arrives, because the operations read its
    // state. Tests that make another player set it again.
    host::Ref<host::fps::Player> kit;
    std::vector<std::string> calls;
    // Sampled during the call, so it shows whether the player had already lowered its hit points
    // when it reported the damage.
    std::vector<float> hit_points_seen;
    bool weapons_away_at_fail = false;

    void DecreaseHealth(float val) {
        calls.push_back("DecreaseHealth " + host::text(val));
        hit_points_seen.push_back(kit->hit_points);
    }
    // The tests below compare whole journals and none of them lists this entry, so an unexpected
    // call would make them fail.
    void PickUpBtn(bool val) { calls.push_back("PickUpBtn " + host::text(val)); }
    void SendFailInfo() {
        calls.push_back("SendFailInfo");
        // Slot 0 means no weapon in hand. It is read at the moment of the report, since a check
        // after the death could not tell which came first.
        weapons_away_at_fail = kit->current_weapon_slot() == 0;
    }
};
const host::Reflect<KitHealthDouble> reflect_kit_health_double =
    host::Reflect<KitHealthDouble>("KitHealthDouble")
        .op("DecreaseHealth", &KitHealthDouble::DecreaseHealth)
        .op("PickUpBtn", &KitHealthDouble::PickUpBtn)
        .op("SendFailInfo", &KitHealthDouble::SendFailInfo);

// Builds the player, a camera below it, a weapon holder below the camera and one rifle in slot 1.
// The health object stands apart and is joined to the player by reference in both directions.
class FpsPlayer : public test_support::PlayWorld {
protected:
    FpsPlayer() {
        player_object = &make("FPS Player");
        player = &player_object->add<host::fps::Player>();
        camera = &make("Camera", player_object);
        camera->transform().set_local_position({0, 1.6f, 0});
        look = &camera->add<host::fps::Look>();
        auto& holder = make("Weapons", camera);
        holder.add<host::fps::WeaponManager>();
        make("Rifle", &holder).add<host::fps::Weapon>().slot = 1;
        health = &make("Health").add<KitHealthDouble>();
        health->kit = player;
        player->health = health;
        // The first frame starts the components and puts the rifle in hand. The references above
        // are set before it so that the start already finds them.
        world.step();
    }

    test_support::ScopedFpsPorts ports;
    host::GameObject* player_object;
    host::fps::Player* player;
    host::GameObject* camera;
    host::fps::Look* look;
    KitHealthDouble* health;
};

TEST_F(FpsPlayer, TheCrosshairExistsByNameBeforeAnythingStarts) {
    auto& other = make("Other FPS Player");
    auto& kit = other.add<host::fps::Player>();
    // This player has not been through a frame, so its crosshair can only come from its creation.
    ASSERT_FALSE(kit.started());
    host::GameObject* found = world.scene().find("Crosshair(Clone)");
    ASSERT_NE(found, nullptr);
    // The fixture's player makes a crosshair of the same name, so the lookup by name may find
    // either one. This line checks the new player's own.
    EXPECT_EQ(kit.crosshair()->name(), "Crosshair(Clone)");
    EXPECT_TRUE(kit.crosshair()->active_self());
}

TEST_F(FpsPlayer, DamageLowersHitPointsBeforeTellingTheHealthBar) {
    player->apply_damage(30, &make("Lion").transform(), true);
    ASSERT_EQ(health->calls, std::vector<std::string>{"DecreaseHealth 30"});
    // 100 - 30 = 70: the new value was in place when the health object was called.
    EXPECT_FLOAT_EQ(health->hit_points_seen[0], 70);
    EXPECT_EQ(player->last_attacker()->name(), "Lion");
    EXPECT_TRUE(player->last_damage_melee());
}

TEST_F(FpsPlayer, DeathComesBelowOneHitPointAndEndsWithSendFailInfo) {
    struct Case {
        float damage;
        bool dies;
    };
    // The limit is 1 and not 0: 100 - 99 leaves exactly 1 and the player lives, while 100 - 99.01
    // leaves 0.99 and the player dies.
    for (const Case& c : {Case{99, false}, Case{99.01f, true}}) {
        player->hit_points = 100;
        health->calls.clear();
        // A new player for each case, because a dead one takes no further damage. The double's kit
        // reference has to follow, or it would sample the wrong player.
        auto& fresh = make("Fresh").add<host::fps::Player>();
        fresh.health = health;
        health->kit = &fresh;
        fresh.apply_damage(c.damage, nullptr, false);
        EXPECT_EQ(fresh.dead(), c.dies) << c.damage;
        EXPECT_EQ(fresh.restarting(), c.dies);
        EXPECT_EQ(health->calls.back(),
                  c.dies ? "SendFailInfo" : "DecreaseHealth " + host::text(c.damage));
    }
}

TEST_F(FpsPlayer, TheDeathHandlingPutsTheWeaponAwayThenReportsOnce) {
    ASSERT_EQ(player->current_weapon_slot(), 1);
    EXPECT_EQ(host::send_message(*player_object, "Die"), 1);
    EXPECT_TRUE(health->weapons_away_at_fail);
    // Once dead, neither a second message nor more damage may add to the journal, so the failure
    // is reported a single time.
    host::send_message(*player_object, "Die");
    player->apply_damage(5, nullptr, true);
    EXPECT_EQ(health->calls, std::vector<std::string>{"SendFailInfo"});
}

TEST_F(FpsPlayer, WritingHitPointsDirectlyRunsNoDeathCheck) {
    player->hit_points = -5;
    world.step_frames(3);
    EXPECT_FALSE(player->dead());
    EXPECT_TRUE(health->calls.empty());
    // The check for death is part of taking damage. Hit points of -5 go unnoticed for three
    // frames, and the next point of damage then kills.
    player->apply_damage(1, nullptr, true);
    EXPECT_TRUE(player->dead());
}

TEST_F(FpsPlayer, HealingStopsAtTheMaximumAndTellsNobody) {
    player->apply_damage(50, nullptr, true);
    // Drops the entry made by the damage, so that anything in the journal later must come from the
    // healing.
    health->calls.clear();
    player->heal(80);
    EXPECT_FLOAT_EQ(player->hit_points, 100);
    EXPECT_TRUE(health->calls.empty());
}

TEST_F(FpsPlayer, LookingStopsAtTheVerticalLimits) {
    struct Step {
        float lower, upper, turn, pitch;
    };
    // Every row starts from the pitch the previous one left: 0 + 30 = 30, then 130 is cut to 80.
    // The third row turns by 0 but lowers the limit, and the pitch still drops to 35, so the
    // limits apply even without movement. Next -165 stops at -80, raising the lower limit gives
    // -40, and 10 more gives -30.
    const Step steps[] = {
        {-80, 80, 30, 30},    {-80, 80, 100, 80}, {-80, 35, 0, 35},
        {-80, 35, -200, -80}, {-40, 35, 0, -40},  {-40, 35, 10, -30},
    };
    for (const Step& s : steps) {
        look->lower_limit = s.lower;
        look->upper_limit = s.upper;
        look->turn(s.turn);
        EXPECT_FLOAT_EQ(look->pitch, s.pitch);
    }
    // From -30 the pitch goes to 30, where the forward vector's y is sin 30 = 0.5.
    look->turn(60);
    EXPECT_GT(camera->transform().forward().y, 0.4f) << "positive pitch looks up";
}

TEST_F(FpsPlayer, TheLookLimitsHoldForInputEveryFrame) {
    ports->read_input = [](const host::fps::Player&, host::fps::InputState& in) {
        in.look = {0, 5};
        return true;
    };
    look->upper_limit = 35;
    // The same upward look is fed in each frame, so the pitch comes to rest on the limit and must
    // not creep past it.
    world.step_frames(20);
    EXPECT_FLOAT_EQ(look->pitch, 35);
}

TEST_F(FpsPlayer, WithoutAnInputPortThePlayerStandsStill) {
    const host::Vec3 start = player_object->transform().position();
    // No input port is installed yet, which the kit must accept as no input at all.
    world.step_frames(5);
    EXPECT_EQ(player_object->transform().position(), start);
    ports->read_input = [](const host::fps::Player&, host::fps::InputState& in) {
        in.move = {0, 1};
        in.sprint_hold = true;
        return true;
    };
    world.step_frames(60);
    EXPECT_NEAR(player_object->transform().position().z, 4 * 1.6f, 0.01f);
}

TEST_F(FpsPlayer, ARestartingPlayerReadsNoInput) {
    int reads = 0;
    ports->read_input = [&](const host::fps::Player&, host::fps::InputState&) {
        ++reads;
        return true;
    };
    world.step();
    // One read per frame. The frame stepped by the fixture does not count, because the port was
    // installed after it.
    EXPECT_EQ(reads, 1);
    player->Die();
    world.step_frames(3);
    EXPECT_EQ(reads, 1);
}

}  // namespace

namespace {

class FpsPlayerWalls : public test_support::PlayWorld {};

TEST_F(FpsPlayerWalls, WithACharacterMoverThePlayerStopsAtAWall) {
    test_support::ScopedFpsPorts ports;
    ports->read_input = [](const host::fps::Player&, host::fps::InputState& in) {
        in.move = {0, 1};
        return true;
    };
    auto& player_object = make("FPS Player");
    player_object.transform().set_position({0, 1, 0});
    auto& mover = player_object.add<host::CharacterMover>();
    mover.radius = 0.4f;
    player_object.add<host::fps::Player>();
    auto& wall = make("Wall");
    wall.transform().set_position({0, 1, 3});
    wall.add<host::BoxVolume>().size = {10, 4, 1};
    run_for(3);
    // The wall is 1 unit thick around z 3, so its near face is at 2.5. The mover's radius of 0.4
    // keeps the player's centre at 2.1.
    EXPECT_NEAR(player_object.transform().position().z, 2.5f - 0.4f, 0.05f);
}

}  // namespace
