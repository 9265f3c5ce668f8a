// The per-shot damage: the start-of-play table keyed by the saved weapon
// name, the switch table keyed by slot, and a value that outlives scenes.
#include "player/ShotDamage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/reflect.h"
#include "host/kits/fps_look.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/physics/collider.h"
#include "player/PlayerInput.h"
#include "support/play_world.h"

namespace {

class PerShotDamageTest : public test_support::PlayWorld {
protected:
    PerShotDamageTest() {
        ShotDamage::reset_statics();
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
        {"knife", 1, 80},          {"M19", 2, 50},         {"Pickup_Shotgun", 3, 50},
        {"Pickup_MP5", 4, 70},     {"Pickup_AK47", 5, 70}, {"Pickup_M4", 6, 70},
        {"Pickup_Sniper", 7, 850}, {"BOW", 8, 200},        {"Katana", 9, 90},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play(c.name), c.slot) << c.name;
        EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, c.damage) << c.name;
        EXPECT_EQ(ShotDamage::StartingDamage(c.name), c.damage) << c.name;
    }
}

TEST_F(PerShotDamageTest, TheSniperTakes850UntilASwitchToTheBowTakes50) {
    EXPECT_EQ(play("Pickup_Sniper"), 7);
    EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 850);
    manager->set_slot(8);
    EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 50);
}

// A kit weapon named as a row of the weapon table sits in the row's slot whatever its scene
// said; one of another name keeps the scene's.
TEST_F(PerShotDamageTest, TheTablesWeaponsTakeTheirRowsSlots) {
    world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
        auto& player = scene.create_object("FPS Player");
        player.add<host::fps::Player>();
        auto& holder = scene.create_object("Weapons", &player);
        manager = &holder.add<host::fps::WeaponManager>();
        for (const char* name : {"Bow", "Sniper", "knife", "Spear"}) {
            scene.create_object(name, &holder).add<host::fps::Weapon>().slot = 4;
        }
        return true;
    });
    EXPECT_EQ(play("Pickup_Sniper"), 7);
    std::vector<std::pair<std::string, int>> slots;
    for (const auto& w : manager->all()) slots.emplace_back(w->object().name(), w->slot);
    EXPECT_EQ(slots, (std::vector<std::pair<std::string, int>>{
                         {"knife", 1}, {"Spear", 4}, {"Sniper", 7}, {"Bow", 8}}));
    EXPECT_EQ(manager->next_slot(), 8);
}

TEST_F(PerShotDamageTest, ANameWithOneLetterOfAnotherCaseMatchesNothing) {
    for (const char* name : {"pickup_Sniper", "Bow", "Knife", "m19", "Pickup_sniper", "", " BOW"}) {
        ShotDamage::reset_statics();
        EXPECT_EQ(play(name), 3) << "the scene's starting slot stays for \"" << name << "\"";
        EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 0.0f) << name;
        EXPECT_FALSE(ShotDamage::StartingDamage(name).has_value()) << name;
    }
}

TEST_F(PerShotDamageTest, TheDamageOutlivesSceneLoadsAndUnknownNamesKeepIt) {
    play("BOW");
    ASSERT_TRUE(world.load_scene_now("LevelComplet"));
    world.step();
    EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 200);
    EXPECT_EQ(play("Crossbow"), 3);
    EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 200) << "the first play's damage";
}

// The switch table for slots 2 to 8 (the sniper 500, the bow 50), the start table for the
// knife and the katana, which the switch table leaves out; a slot of no weapon changes nothing.
TEST_F(PerShotDamageTest, ASwitchGivesTheSwitchDamageOfTheSlotAndOtherSlotsNothing) {
    struct Case {
        int slot;
        float damage;  // after starting from 1
    };
    const Case cases[] = {{1, 80},  {2, 50}, {3, 50}, {4, 70}, {5, 70}, {6, 70},
                          {7, 500}, {8, 50}, {9, 90}, {0, 1},  {10, 1}, {-1, 1}};
    for (const Case& c : cases) {
        ShotDamage::Health_Decrease_Value = 1;
        ShotDamage::SetSlotDamage(c.slot);
        EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, c.damage) << c.slot;
    }
}

}  // namespace

namespace {

// An animal that notes the per-shot damage each hit would take.
class DamageProbe : public host::Component {
public:
    std::vector<float> hits;
    void HealthStatus() { hits.push_back(ShotDamage::Health_Decrease_Value); }
};
const host::Reflect<DamageProbe> reflect_damage_probe =
    host::Reflect<DamageProbe>("PerShotDamageProbe").op("HealthStatus", &DamageProbe::HealthStatus);

// The whole path of a play: the kit's weapon set-up, the touch buttons, the
// kit's shots and the animal's hit.
class WeaponHits : public test_support::PlayWorld {
protected:
    WeaponHits() : saved_route(host::fps::ports().hits) {
        ShotDamage::reset_statics();
        host::fps::ports().hits.component = "PerShotDamageProbe";
        world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
            auto& player = scene.create_object("FPS Player");
            kit = &player.add<host::fps::Player>();
            input = &player.add<PlayerInput>();
            auto& camera = scene.create_object("Camera", &player);
            camera.transform().set_local_position({0, 1, 0});
            camera.add<host::fps::Look>();
            auto& holder = scene.create_object("Weapons", &camera);
            holder.add<host::fps::WeaponManager>().starting_slot = 2;
            struct Row {
                int slot;
                host::fps::WeaponKind kind;
            };
            for (Row r :
                 {Row{2, host::fps::WeaponKind::bullet}, Row{7, host::fps::WeaponKind::bullet},
                  Row{8, host::fps::WeaponKind::arrow}}) {
                auto& w = scene.create_object("Weapon", &holder).add<host::fps::Weapon>();
                w.slot = r.slot;
                w.kind = r.kind;
            }
            auto& animal = scene.create_object("Zebra");
            animal.set_tag("Flesh");
            animal.transform().set_position({0, 1, 8});
            animal.add<host::BoxVolume>().size = {2, 2, 2};
            probe = &animal.add<DamageProbe>();
            return true;
        });
    }
    ~WeaponHits() override { host::fps::ports().hits = saved_route; }

    void play(const char* selected) {
        prefs.set_string("SelectedCArs", selected);
        ASSERT_TRUE(world.load_scene_now("GamePlay"));
        world.step();
    }
    void shoot() {
        input->Fire_Btn(true);
        world.step();
        input->Fire_Btn(false);
        run_for(1);
    }

    host::fps::HitRoute saved_route;
    host::fps::Player* kit = nullptr;
    PlayerInput* input = nullptr;
    DamageProbe* probe = nullptr;
};

TEST_F(WeaponHits, TheSniperHits850AndAfterTheSwitchToTheBowItsArrowHits50) {
    play("Pickup_Sniper");
    ASSERT_EQ(kit->current_weapon_slot(), 7);
    shoot();
    input->Select_NExt_Weap(true);
    world.step();
    input->Select_NExt_Weap(false);
    ASSERT_EQ(kit->current_weapon_slot(), 8);
    shoot();
    EXPECT_EQ(probe->hits, (std::vector<float>{850, 50}));
}

// The play scene carries the knife and the chosen weapon only: a switch skips the empty slots.
// The press sets the damage of the slot it reaches, from the switch table when that has the
// slot (the sniper 500, the bow 50) and from the start table for the knife (80); the release
// sets nothing, so the knife never keeps the gun's damage nor the gun the slot after it.
TEST_F(WeaponHits, EachSwitchBetweenTheKnifeAndTheChosenWeaponSetsTheSlotReachedOnThePress) {
    struct Case {
        const char* chosen;
        int slot;
        float start;         // the chosen weapon's damage at the start of play
        float after_switch;  // and after a switch back to it
    };
    for (const Case& c : {Case{"Pickup_M4", 6, 70, 70}, Case{"Pickup_Sniper", 7, 850, 500},
                          Case{"BOW", 8, 200, 50}}) {
        SCOPED_TRACE(c.chosen);
        world.register_scene("GamePlay", [](host::Scene& scene, std::string&) {
            auto& player = scene.create_object("FPS Player");
            player.add<host::fps::Player>();
            player.add<PlayerInput>();
            auto& camera = scene.create_object("Camera", &player);
            camera.transform().set_local_position({0, 1, 0});
            camera.add<host::fps::Look>();
            auto& holder = scene.create_object("Weapons", &camera);
            holder.add<host::fps::WeaponManager>();
            for (int slot = 1; slot <= 9; ++slot) {
                auto& w = scene.create_object("Weapon", &holder).add<host::fps::Weapon>();
                w.slot = slot;
                w.kind = slot == 8 ? host::fps::WeaponKind::arrow : host::fps::WeaponKind::bullet;
                w.carried = slot == 1;  // the knife; the chosen one is given at the start
            }
            auto& animal = scene.create_object("Zebra");
            animal.set_tag("Flesh");
            animal.transform().set_position({0, 1, 8});
            animal.add<host::BoxVolume>().size = {2, 2, 2};
            animal.add<DamageProbe>();
            return true;
        });
        play(c.chosen);
        kit = world.scene().find("FPS Player")->get<host::fps::Player>();
        input = world.scene().find("FPS Player")->get<PlayerInput>();
        probe = world.scene().find("Zebra")->get<DamageProbe>();
        ASSERT_EQ(kit->current_weapon_slot(), c.slot);
        shoot();
        struct Switch {
            int slot;
            float damage;
        };
        for (const Switch& sw : {Switch{1, 80}, Switch{c.slot, c.after_switch}, Switch{1, 80}}) {
            input->Select_NExt_Weap(true);
            EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, sw.damage) << "on the press";
            world.step();
            input->Select_NExt_Weap(false);
            world.step();
            EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, sw.damage) << "after the release";
            ASSERT_EQ(kit->current_weapon_slot(), sw.slot);
            shoot();
        }
        EXPECT_EQ(probe->hits, (std::vector<float>{c.start, 80, c.after_switch, 80}));
    }
}

TEST_F(WeaponHits, TheDamageSurvivesASceneReloadWithAnUnknownName) {
    play("Pickup_Sniper");
    input->Select_NExt_Weap(true);
    world.step();
    play("pickup_sniper");
    EXPECT_EQ(kit->current_weapon_slot(), 2) << "the scene's starting weapon";
    shoot();
    EXPECT_EQ(probe->hits, std::vector<float>{50}) << "the bow's, switched to before the reload";
}

TEST_F(WeaponHits, BeforeAnyWeaponIsSetAHitTakesNothing) {
    play("Bow");
    shoot();
    EXPECT_EQ(probe->hits, std::vector<float>{0});
}

}  // namespace
