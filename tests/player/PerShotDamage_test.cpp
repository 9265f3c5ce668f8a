// The per-shot damage: the start-of-play table keyed by the saved weapon
// name, the switch table keyed by slot, and a value that outlives scenes.
#include "player/PerShotDamage.h"

#include <gtest/gtest.h>

#include <string>

#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "support/play_world.h"

namespace {

class PerShotDamageTest : public test_support::PlayWorld {
protected:
    PerShotDamageTest() {
        PerShotDamage::reset_statics();
        world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
            auto& player = scene.create_object("FPS Player");
            player.add<host::fps::Player>();
            auto& holder = scene.create_object("Weapons", &player);
            manager = &holder.add<host::fps::WeaponManager>();
            manager->starting_slot = 3;  // the scene's own choice
            for (int slot = 1; slot <= 9; ++slot) {
                scene.create_object("Weapon", &holder).add<host::fps::Weapon>().slot = slot;
            }
            return true;
        });
        world.register_scene("LevelComplet", [](host::Scene&, std::string&) { return true; });
    }
    // Starts a play with the saved weapon name; returns the slot given.
    int play(const std::string& selected) {
        prefs.set_string("SelectedCArs", selected);
        EXPECT_TRUE(world.load_scene_now("GamePlay"));
        world.step();
        return manager->current_slot();
    }

    host::fps::WeaponManager* manager = nullptr;
};

TEST_F(PerShotDamageTest, EachSavedWeaponStartsItsSlotWithItsDamage) {
    struct Case {
        const char* name;
        int slot;
        float damage;
    };
    const Case cases[] = {
        {"knife", 1, 80},      {"M19", 2, 50},        {"Pickup_Shotgun", 3, 50},
        {"Pickup_MP5", 4, 70}, {"Pickup_AK47", 5, 70}, {"Pickup_M4", 6, 70},
        {"Pickup_Sniper", 7, 850}, {"BOW", 8, 200},   {"Katana", 9, 90},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play(c.name), c.slot) << c.name;
        EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, c.damage) << c.name;
        EXPECT_TRUE(PerShotDamage::IsKnownWeapon(c.name));
    }
}

TEST_F(PerShotDamageTest, TheSniperTakes850UntilASwitchToSlot8Takes50) {
    EXPECT_EQ(play("Pickup_Sniper"), 7);
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 850);
    manager->set_slot(manager->current_slot() + 1);
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 50);
}

TEST_F(PerShotDamageTest, ANameWithOneLetterOfAnotherCaseMatchesNothing) {
    for (const char* name : {"pickup_Sniper", "Bow", "Knife", "m19", "Pickup_sniper", "", " BOW"}) {
        PerShotDamage::reset_statics();
        EXPECT_EQ(play(name), 3) << "the scene's starting slot stays for \"" << name << "\"";
        EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 0.0f) << name;
        EXPECT_FALSE(PerShotDamage::IsKnownWeapon(name));
    }
}

TEST_F(PerShotDamageTest, TheDamageOutlivesSceneLoadsAndUnknownNamesKeepIt) {
    play("BOW");
    ASSERT_TRUE(world.load_scene_now("LevelComplet"));
    world.step();
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 200);
    EXPECT_EQ(play("Crossbow"), 3);
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 200) << "the first play's damage";
}

TEST_F(PerShotDamageTest, TheSwitchTableCoversSlotsTwoToEightOnly) {
    struct Case {
        int slot;
        float damage;  // after starting from 1
    };
    const Case cases[] = {{2, 50}, {3, 50}, {4, 70}, {5, 70}, {6, 70}, {7, 500}, {8, 50},
                          {1, 1},  {9, 1},  {0, 1},  {10, 1}, {-1, 1}};
    for (const Case& c : cases) {
        PerShotDamage::Health_Decrease_Value = 1;
        PerShotDamage::SetSlotDamage(c.slot);
        EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, c.damage) << c.slot;
    }
}

}  // namespace
