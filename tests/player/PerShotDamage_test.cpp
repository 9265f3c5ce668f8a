// The per-shot damage: the start-of-play table keyed by the saved weapon
// name, the switch table keyed by slot, and a value that outlives scenes.
#include "player/PerShotDamage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kits/fps_look.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/physics/collider.h"
#include "host/scene/reflect.h"
#include "player/InputControl.h"
#include "support/play_world.h"

namespace {

// Loads a play scene with a saved weapon name and checks which slot the kit starts in and what
// damage per shot is then in force. Two tables feed one static value: the name table at the start
// of play and the slot table on a later switch, and they disagree for some weapons. The second
// fixture below fires real shots and records the value at the moment of the hit. Since the value
// is static, both fixtures reset it before they load anything.
class PerShotDamageTest : public test_support::PlayWorld {
protected:
    PerShotDamageTest() {
        PerShotDamage::reset_statics();
        // The builder runs on every load of the scene and repoints manager, so the pointer belongs
        // to the latest GamePlay load.
        world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
            auto& player = scene.create_object("FPS Player");
            player.add<host::fps::Player>();
            auto& holder = scene.create_object("Weapons", &player);
            manager = &holder.add<host::fps::WeaponManager>();
            // Slot 3 shows up in the tests as the sign that a saved name matched nothing.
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
        // The name has to be saved before the load, because it is read while the play starts.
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
        EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, c.damage) << c.name;
        // StartingDamage looks the name up without changing the static value and gives an empty
        // optional for an unknown name.
        EXPECT_EQ(PerShotDamage::StartingDamage(c.name), c.damage) << c.name;
    }
}

TEST_F(PerShotDamageTest, TheSniperTakes850UntilASwitchToSlot8Takes50) {
    EXPECT_EQ(play("Pickup_Sniper"), 7);
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 850);
    // Slot 8 is the bow, worth 200 when a play starts with it. A switch uses the slot table
    // instead, hence 50, and the value changes inside set_slot without a frame.
    manager->set_slot(manager->current_slot() + 1);
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 50);
}

TEST_F(PerShotDamageTest, ANameWithOneLetterOfAnotherCaseMatchesNothing) {
    // Names are compared exactly, with no case folding and no trimming, so the leading space in
    // the last entry also prevents a match.
    for (const char* name : {"pickup_Sniper", "Bow", "Knife", "m19", "Pickup_sniper", "", " BOW"}) {
        // Without the reset, a value left by an earlier pass could hide a match, since an unknown
        // name does not write the damage.
        PerShotDamage::reset_statics();
        EXPECT_EQ(play(name), 3) << "the scene's starting slot stays for \"" << name << "\"";
        EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 0.0f) << name;
        EXPECT_FALSE(PerShotDamage::StartingDamage(name).has_value()) << name;
    }
}

TEST_F(PerShotDamageTest, TheDamageOutlivesSceneLoadsAndUnknownNamesKeepIt) {
    play("BOW");
    ASSERT_TRUE(world.load_scene_now("LevelComplet"));
    world.step();
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 200);
    // An unknown name leaves both the scene's slot 3 and the old damage alone. Had the slot table
    // been applied to slot 3, the value would be 50 instead of 200.
    EXPECT_EQ(play("Crossbow"), 3);
    EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, 200) << "the first play's damage";
}

TEST_F(PerShotDamageTest, TheSwitchTableCoversSlotsTwoToEightOnly) {
    struct Case {
        int slot;
        float damage;  // after starting from 1
    };
    // Slots 1 and 9 are real weapons, but the table has no entry for them, so switching there
    // keeps the previous weapon's damage; the 1 set beforehand shows that. Slot 7 gives 500 here
    // against 850 at the start of play.
    const Case cases[] = {{2, 50}, {3, 50}, {4, 70}, {5, 70}, {6, 70}, {7, 500},
                          {8, 50}, {1, 1},  {9, 1},  {0, 1},  {10, 1}, {-1, 1}};
    for (const Case& c : cases) {
        PerShotDamage::Health_Decrease_Value = 1;
        PerShotDamage::SetSlotDamage(c.slot);
        EXPECT_FLOAT_EQ(PerShotDamage::Health_Decrease_Value, c.damage) << c.slot;
    }
}

}  // namespace

namespace {

// An animal that notes the per-shot damage each hit would take.
class DamageProbe : public host::Component {
public:
    std::vector<float> hits;
    void HealthStatus() { hits.push_back(PerShotDamage::Health_Decrease_Value); }
};
// The kit finds its target by these registered names, so the type name must equal the one put in
// the hit route, and the operation must stay registered as HealthStatus.
const host::Reflect<DamageProbe> reflect_damage_probe =
    host::Reflect<DamageProbe>("PerShotDamageProbe").op("HealthStatus", &DamageProbe::HealthStatus);

// The whole path of a play: the kit's weapon set-up, the touch buttons, the
// kit's shots and the animal's hit.
class WeaponHits : public test_support::PlayWorld {
protected:
    // The route is copied in the initializer list, before the body changes it. It is shared by the
    // whole program, so the destructor has to put it back or later tests would send their hits to
    // the probe.
    WeaponHits() : saved_route(host::fps::ports().hits) {
        PerShotDamage::reset_statics();
        host::fps::ports().hits.component = "PerShotDamageProbe";
        world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
            auto& player = scene.create_object("FPS Player");
            kit = &player.add<host::fps::Player>();
            input = &player.add<InputControl>();
            auto& camera = scene.create_object("Camera", &player);
            // The camera stands 1 above the player and the animal's centre is at the same height,
            // 8 ahead, so a shot fired straight forward hits without aiming.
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

    // Returns nothing because ASSERT_TRUE needs a void function; a failure there leaves this
    // helper but not the calling test.
    void play(const char* selected) {
        prefs.set_string("SelectedCArs", selected);
        ASSERT_TRUE(world.load_scene_now("GamePlay"));
        world.step();
    }
    // The button is held for one frame, which gives one shot. The second that follows lets an
    // arrow cover the distance and the weapon get ready again.
    void shoot() {
        input->Fire_Btn(true);
        world.step();
        input->Fire_Btn(false);
        run_for(1);
    }

    host::fps::HitRoute saved_route;
    host::fps::Player* kit = nullptr;
    InputControl* input = nullptr;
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
    // Comparing the whole list also proves that each shot hit exactly once.
    EXPECT_EQ(probe->hits, (std::vector<float>{850, 50}));
}

TEST_F(WeaponHits, TheDamageSurvivesASceneReloadWithAnUnknownName) {
    play("Pickup_Sniper");
    // The switch goes from slot 7 to slot 8 and sets 50, the value the reload must then keep.
    input->Select_NExt_Weap(true);
    world.step();
    play("pickup_sniper");
    EXPECT_EQ(kit->current_weapon_slot(), 2) << "the scene's starting weapon";
    shoot();
    EXPECT_EQ(probe->hits, std::vector<float>{50});
}

TEST_F(WeaponHits, BeforeAnyWeaponIsSetAHitTakesNothing) {
    play("Bow");
    shoot();
    // The hit still arrives and is recorded; it is the damage that is 0, because nothing has set
    // it since the reset.
    EXPECT_EQ(probe->hits, std::vector<float>{0});
}

}  // namespace
