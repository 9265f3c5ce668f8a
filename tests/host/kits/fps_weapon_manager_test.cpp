// The first-person weapon manager: the start-of-play port, fire rates,
// magazines, reloads reported to the play controller, and switching.
#include "host/kits/fps_weapon_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/kits/fps_pickup.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "support/game_doubles.h"
#include "support/kit_ports.h"
#include "support/play_world.h"

namespace {

// Each test adds its weapons and sets the starting slot, runs a frame to start play, and then
// drives the manager through the input member. The controller double records what the manager
// reports about reloads.
class FpsWeapons : public test_support::PlayWorld {
protected:
    FpsWeapons() {
        // A sixteenth is exact in binary, so the times add up without rounding: 0.0625 s is 1
        // frame, 0.25 s is 4 and 0.5 s is 8. Changing it shifts the frame counts in the tests
        // below.
        world.set_frame_time(1.f / 16);  // whole frames per fire interval below
        ports->read_input = [this](const host::fps::Player&, host::fps::InputState& in) {
            in = input;
            return true;
        };
        player_object = &make("FPS Player");
        player = &player_object->add<host::fps::Player>();
        controller = &make("Controller").add<test_support::PlayControllerDouble>();
        player->play_controller = controller;
        holder = &make("Weapons", player_object);
        manager = &holder->add<host::fps::WeaponManager>();
    }
    // Returns the weapon so that a test can set its fields before the first frame. It leaves the
    // starting slot alone, since several tests carry more than one weapon.
    host::fps::Weapon& weapon(int slot,
                              host::fps::WeaponKind kind = host::fps::WeaponKind::bullet) {
        auto& w = make("Weapon", holder).add<host::fps::Weapon>();
        w.slot = slot;
        w.kind = kind;
        return w;
    }
    void frames(int n) { world.step_frames(n); }

    test_support::ScopedFpsPorts ports;
    host::fps::InputState input;
    host::GameObject* player_object;
    host::fps::Player* player;
    test_support::PlayControllerDouble* controller;
    host::GameObject* holder;
    host::fps::WeaponManager* manager;
};

TEST_F(FpsWeapons, TheStartOfPlayPortRunsOnceBeforeAWeaponIsGiven) {
    weapon(2);
    weapon(5);
    std::vector<int> slot_in_hand_during_setup;
    // Slot 0 during the call shows that nothing is in hand yet. The starting slot written here is
    // the one given afterwards, so the port has to run first. The single recorded value after five
    // frames shows that it runs once.
    ports->start_of_play = [&](host::fps::WeaponManager& w) {
        slot_in_hand_during_setup.push_back(w.current_slot());
        w.starting_slot = 5;
    };
    frames(5);
    EXPECT_EQ(slot_in_hand_during_setup, std::vector<int>{0});
    EXPECT_EQ(manager->current_slot(), 5);
    EXPECT_TRUE(manager->weapon(5)->object().active_self());
    EXPECT_FALSE(manager->weapon(2)->object().active_self());
}

TEST_F(FpsWeapons, WithoutAWeaponInTheStartingSlotTheLowestCarriedOneIsGiven) {
    // Slot 4 is the lowest but is not carried, and slot 1 has no weapon, so the choice falls on 6.
    weapon(4).carried = false;
    weapon(6);
    weapon(8);
    manager->starting_slot = 1;
    frames(1);
    EXPECT_EQ(manager->current_slot(), 6);
}

TEST_F(FpsWeapons, AnAutomaticWeaponFiresAtItsRateAndReloadsWhenEmpty) {
    auto& gun = weapon(4);
    gun.automatic = true;
    gun.fire_interval = 0.25f;
    gun.magazine = 3;
    gun.reload_time = 0.5f;
    manager->starting_slot = 4;
    frames(1);
    input.fire_hold = true;
    // The interval is 4 frames, so with fire held the shots come in frames 1, 5 and 9. The steps
    // of 1, 3, 1 and 4 stop right after a shot or just before the next one is due.
    frames(1);
    EXPECT_EQ(manager->shots_fired(), 1);
    frames(3);
    EXPECT_EQ(manager->shots_fired(), 1);
    frames(1);
    EXPECT_EQ(manager->shots_fired(), 2);
    frames(4);
    EXPECT_EQ(manager->shots_fired(), 3);
    EXPECT_EQ(gun.rounds, 0);
    // The third shot empties the magazine and the reload begins in that same frame, without a
    // press. The controller hears false when it starts and true when it ends.
    EXPECT_TRUE(manager->reloading());
    EXPECT_EQ(controller->switch_button, std::vector<bool>{false});
    // The reload takes 8 frames: still running after 7, finished with the next.
    frames(7);
    EXPECT_TRUE(manager->reloading());
    frames(1);
    EXPECT_FALSE(manager->reloading());
    EXPECT_EQ(gun.rounds, 3);
    EXPECT_EQ(controller->switch_button, (std::vector<bool>{false, true}));
    frames(1);
    EXPECT_EQ(manager->shots_fired(), 4) << "fire held through the reload fires again";
}

TEST_F(FpsWeapons, ASemiAutomaticWeaponFiresOncePerPress) {
    // The interval is a single frame, so six frames of holding would give six shots if the weapon
    // repeated.
    weapon(2).fire_interval = 0.0625f;
    manager->starting_slot = 2;
    frames(1);
    input.fire_hold = true;
    frames(6);
    EXPECT_EQ(manager->shots_fired(), 1);
    // The release has to last for a frame, or the manager would see one unbroken press.
    input.fire_hold = false;
    frames(1);
    input.fire_hold = true;
    frames(1);
    EXPECT_EQ(manager->shots_fired(), 2);
}

TEST_F(FpsWeapons, AMeleeWeaponNeverReloads) {
    auto& knife = weapon(1, host::fps::WeaponKind::melee);
    knife.automatic = true;
    knife.fire_interval = 0.0625f;
    // With a magazine of 1, a weapon that used up rounds would be empty after the first strike.
    // Ten frames at one strike each give ten.
    knife.magazine = 1;
    frames(1);
    input.fire_hold = true;
    frames(10);
    EXPECT_EQ(manager->shots_fired(), 10);
    EXPECT_TRUE(controller->switch_button.empty());
}

TEST_F(FpsWeapons, TheReloadPressRefillsAPartlyEmptyMagazine) {
    auto& gun = weapon(3);
    gun.magazine = 5;
    gun.rounds = 5;
    gun.reload_time = 0.25f;
    manager->starting_slot = 3;
    frames(1);
    input.reload_press = true;
    frames(1);
    EXPECT_FALSE(manager->reloading()) << "a full magazine is not reloaded";
    // Clears the press for a frame, so that the later reload press is a new one.
    input = {};
    frames(1);
    // One shot leaves 4 of 5 rounds, which is enough for the reload press to be accepted.
    input.fire_hold = true;
    frames(1);
    input = {};
    frames(1);
    input.reload_press = true;
    frames(1);
    EXPECT_TRUE(manager->reloading());
    frames(4);
    EXPECT_EQ(gun.rounds, 5);
    // One pair of reports: the press on the full magazine told the controller nothing.
    EXPECT_EQ(controller->switch_button, (std::vector<bool>{false, true}));
}

TEST_F(FpsWeapons, TheNextWeaponPressStepsThroughCarriedSlotsAndWraps) {
    weapon(2);
    weapon(5).carried = false;
    weapon(7);
    weapon(9);
    manager->starting_slot = 7;
    frames(1);
    std::vector<int> slots;
    // From 7 the presses give 9, then wrap to 2, pass over 5, which is not carried, to 7, and
    // reach 9 again.
    for (int press = 0; press < 4; ++press) {
        input.select_next_press = true;
        frames(3);  // held: one switch per press
        input.select_next_press = false;
        frames(1);
        slots.push_back(manager->current_slot());
    }
    EXPECT_EQ(slots, (std::vector<int>{9, 2, 7, 9}));
    input.select_slot_press[5] = true;
    frames(1);
    EXPECT_EQ(manager->current_slot(), 9) << "slot 5 is not carried";
    input.select_slot_press[2] = true;
    frames(1);
    EXPECT_EQ(manager->current_slot(), 2);
}

TEST_F(FpsWeapons, SwitchingDuringAReloadEndsItUnfinished) {
    auto& gun = weapon(4);
    gun.magazine = 1;
    gun.reload_time = 1;
    weapon(6);
    manager->starting_slot = 4;
    frames(1);
    input.fire_hold = true;
    // The magazine holds one round, so this shot empties it and starts the reload.
    frames(1);
    ASSERT_TRUE(manager->reloading());
    input = {};
    input.select_next_press = true;
    frames(1);
    EXPECT_EQ(manager->current_slot(), 6);
    EXPECT_FALSE(manager->reloading());
    EXPECT_EQ(gun.rounds, 0);
    // The switch itself sends the closing true, so the controller is not left waiting for the end
    // of a reload that was dropped.
    EXPECT_EQ(controller->switch_button, (std::vector<bool>{false, true}));
    // Twenty frames are 1.25 s, longer than the reload of 1 s, so a reload still running unseen
    // would have refilled the gun and reported again.
    frames(20);
    EXPECT_EQ(controller->switch_button.size(), 2u) << "the dropped reload says nothing more";
    EXPECT_EQ(gun.rounds, 0);
}

TEST_F(FpsWeapons, APickUpGivesItsWeaponWithTheUseButton) {
    weapon(2);
    weapon(8).carried = false;
    manager->starting_slot = 2;
    auto& bow = make("Bow pickup");
    bow.add<host::fps::Pickup>().weapon_slot = 8;
    // At eye height and 1 unit ahead, so the player's level view meets it.
    bow.transform().set_position({0, player->eye_height, 1});
    frames(2);
    // The use crosshair shows that the pickup is in view. Without that the press below would prove
    // nothing.
    ASSERT_TRUE(player->use_crosshair());
    input.use_press = true;
    frames(2);
    EXPECT_EQ(manager->current_slot(), 8);
    EXPECT_TRUE(manager->weapon(8)->carried);
    EXPECT_FALSE(player->use_crosshair());
}

TEST_F(FpsWeapons, TheSlotSetterIsTheGamesPort) {
    std::vector<int> slots;
    // No setter is installed yet, so this call must pass without effect; the 3 is not handed on
    // later either.
    manager->set_slot(3);
    ports->slot_setter = [&](int slot) { slots.push_back(slot); };
    manager->set_slot(7);
    EXPECT_EQ(slots, std::vector<int>{7});
}

}  // namespace
