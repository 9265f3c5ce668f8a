// The weapon table: a tenth weapon is one row (and its look), and the weapon screen, the
// per-shot damage and the first-person kit take it as they take the nine.
#include "game/weapon_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/session/level_report.h"
#include "economy/CoinWallet.h"
#include "economy/ItemButton.h"
#include "frontend/WeaponScreen.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/kits/fps_look.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_ports.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/physics/collider.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "player/PlayerInput.h"
#include "player/ShotDamage.h"

namespace {

// The game's nine and a crossbow after them, in a slot past the nine.
constexpr auto kTenWeapons = [] {
    // The nine rows are copied in order and the extra one goes last, so its index on the weapon
    // screen is 9 while its slot is 10. All of it runs at compile time, which the static_assert
    // below needs.
    std::array<game::WeaponRow, game::kWeapons.size() + 1> rows{};
    for (std::size_t i = 0; i < game::kWeapons.size(); ++i) rows[i] = game::kWeapons[i];
    // The start damage and the switch damage differ, 120 against 110, so the last test can tell
    // which of the two a shot used.
    rows.back() = {.item = "Pickup_Crossbow",
                   .kit_object = "Crossbow",
                   .slot = 10,
                   .start_damage = 120,
                   .switch_damage = 110,
                   .unlock = game::WeaponUnlock::coins,
                   .price = 600,
                   .title = "Crossbow",
                   .tile = "weapon_crossbow",
                   .tile_shape = game::WeaponTile::bow,
                   .sound = game::ShotSound::heavy,
                   .word = "crossbow"};
    return rows;
}();
// A row that fails the table's completeness check stops the build before any test runs.
static_assert(game::detail::weapons_are_complete(kTenWeapons));

// Every kind of key has to lead to the same row object, so the addresses are compared rather than
// the contents. weapon_named takes either the kit object's name or the item's name.
TEST(WeaponTable, TheGameTableAnswersByItemObjectSlotAndTile) {
    const game::WeaponRow* sniper = game::weapon_of_item("Pickup_Sniper");
    ASSERT_NE(sniper, nullptr);
    EXPECT_EQ(game::weapon_of_kit_object("Sniper"), sniper);
    EXPECT_EQ(game::weapon_of_slot(7), sniper);
    EXPECT_EQ(game::weapon_of_tile("weapon_sniper"), sniper);
    EXPECT_EQ(game::weapon_named("Sniper"), sniper);
    EXPECT_EQ(game::weapon_named("Pickup_Sniper"), sniper);
    EXPECT_FLOAT_EQ(game::switch_damage(*sniper), 500);
    EXPECT_FLOAT_EQ(game::switch_damage(*game::weapon_of_item("knife")), 80);
    EXPECT_FLOAT_EQ(game::switch_damage(*game::weapon_of_item("Katana")), 90);
    // Whole names, case-sensitive: a "Crossbow" is not the bow.
    for (const char* name : {"Crossbow", "bow", "Pickup_sniper", "", "weapon_bow "}) {
        EXPECT_EQ(game::weapon_named(name), nullptr) << name;
    }
    EXPECT_EQ(game::weapon_of_slot(10), nullptr);
    EXPECT_EQ(game::weapons().size(), 9u);
    {
        // The ten-row table is in force only while this object lives. The lookups consult the
        // current table, so slot 10, null just above, now answers with the crossbow, and the
        // closing brace brings the nine back.
        game::WeaponTableForTest ten(kTenWeapons);
        EXPECT_EQ(game::weapons().size(), 10u);
        EXPECT_EQ(game::weapon_of_slot(10)->item, "Pickup_Crossbow");
    }
    EXPECT_EQ(game::weapons().size(), 9u) << "the game's table is back";
}

// The game's scenes carry every row and nothing else: the play scene a first-person weapon
// named as the row's, the weapon screen an item of its name.
TEST(WeaponTable, TheScenesCarryEveryRowAndNoOtherWeapon) {
    // Here the two scenes are built from their files into local Scene objects, without loading
    // them into the world. The loops over the scenes reject a weapon the table does not know; the
    // closing loop rejects a row that is missing or present twice.
    host::World world;
    const host::SceneFiles files(host::SceneFiles::default_folder());
    host::SceneProblems problems;
    host::Scene play(world, "GamePlay");
    ASSERT_TRUE(files.build("GamePlay", play, problems));
    std::vector<std::string> carried;
    for (const host::fps::Weapon* w : play.find_all<host::fps::Weapon>(true)) {
        const game::WeaponRow* row = game::weapon_of_kit_object(w->object().name());
        ASSERT_NE(row, nullptr) << w->object().name() << " is no row of the table";
        carried.push_back(w->object().name());
    }
    host::Scene screen_scene(world, "CarChooseScene");
    ASSERT_TRUE(files.build("CarChooseScene", screen_scene, problems));
    const WeaponScreen* screen = screen_scene.find_first_including_inactive<WeaponScreen>();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> offered;
    for (std::size_t i = 0; i < screen->All_Items.size(); ++i) {
        offered.push_back(screen->All_Items[i]->name());
        EXPECT_NE(game::weapon_of_item(offered.back()), nullptr) << offered.back();
    }
    // A count of exactly 1 catches both a missing weapon and a duplicated one, which the lookups
    // above would let through.
    for (const game::WeaponRow& row : game::kWeapons) {
        EXPECT_EQ(std::count(carried.begin(), carried.end(), row.kit_object), 1) << row.item;
        EXPECT_EQ(std::count(offered.begin(), offered.end(), row.item), 1) << row.item;
    }
}

// Notes the per-shot damage each hit takes.
class HitNotes : public host::Component {
public:
    std::vector<float> hits;
    // The damage is a static that later shots overwrite, so its value is copied at the moment of
    // the hit.
    void HealthStatus() { hits.push_back(ShotDamage::Health_Decrease_Value); }
};
// The name registered here must equal the one TenWeapons puts into the hit route, since the route
// names its receiver by string.
const host::Reflect<HitNotes> reflect_hit_notes =
    host::Reflect<HitNotes>("TenthWeaponHitNotes").op("HealthStatus", &HitNotes::HealthStatus);

// The game's weapon screen with the ten-row table, and a play scene built in code whose kit
// carries a first-person weapon per row.
struct TenWeapons {
    // The old hit route is copied in the initialiser list, before the body overwrites it. The
    // table member is already in force by then, so the weapon screen loaded below is built from
    // ten rows.
    TenWeapons() : saved_route(host::fps::ports().hits) {
        host::reset_process();
        ShotDamage::reset_statics();
        host::fps::ports().hits.component = "TenthWeaponHitNotes";
        world.set_prefs(&prefs);
        prefs.set_int("Level", 1);
        // 1000 coins pay for the crossbow at 600 and leave the 400 the test checks for.
        prefs.set_float("TotalCoins", 1000);
        prefs.set_int("First__Time_Cash", 1);
        host::SceneFiles(host::SceneFiles::default_folder()).install(world);
        // GamePlay is registered after the scene files are installed, and the test then plays in
        // the scene built by build_play.
        world.register_scene("GamePlay", [this](host::Scene& s, std::string&) {
            build_play(s);
            return true;
        });
        // A fatal assertion cannot be used in a constructor because it returns, so the test itself
        // checks that screen is not null.
        EXPECT_TRUE(world.load_scene_now("CarChooseScene"));
        world.step();
        screen = world.scene().find_first<WeaponScreen>();
        wallet = world.scene().find_first<CoinWallet>();
    }
    // The hit route is shared by the whole process and would leak into later tests. The table
    // needs no line here, as its own member restores it.
    ~TenWeapons() { host::fps::ports().hits = saved_route; }

    // Runs when GamePlay is loaded, so kit, input and notes stay null until the play button has
    // been pressed and the world stepped.
    void build_play(host::Scene& s) {
        auto& player = s.create_object("FPS Player");
        kit = &player.add<host::fps::Player>();
        input = &player.add<PlayerInput>();
        auto& camera = s.create_object("Camera", &player);
        camera.transform().set_local_position({0, 1, 0});
        camera.add<host::fps::Look>();
        auto& holder = s.create_object("Weapons", &camera);
        holder.add<host::fps::WeaponManager>();
        for (const game::WeaponRow& row : game::weapons()) {
            auto& w =
                s.create_object(std::string(row.kit_object), &holder).add<host::fps::Weapon>();
            w.slot = row.slot;
            w.carried = row.slot == 1;  // the knife; the chosen one is given at the start
        }
        auto& animal = s.create_object("Zebra");
        animal.set_tag("Flesh");
        // The animal stands at the camera's height, 1, and eight units along z, so a shot from the
        // unturned camera meets its box.
        animal.transform().set_position({0, 1, 8});
        animal.add<host::BoxVolume>().size = {2, 2, 2};
        notes = &animal.add<HitNotes>();
    }

    // The index is the row's place in the table, 0 for the knife and 9 for the crossbow. It is not
    // checked, so the test asserts the list's size first.
    ItemButton* button(std::size_t i) const { return screen->Item_Buttons[i].get(); }
    // The label is a sibling of the button under the same panel, so the search goes through the
    // parent. The fallback text makes a missing label fail as a readable mismatch.
    std::string label(std::size_t i) const {
        for (const auto& child : button(i)->object().parent()->children()) {
            if (child->name() == "Label") return child->get<host::Text>()->text;
        }
        return "no label";
    }
    // The trigger is held for one frame, so a call gives one hit. The 64 frames after it, about a
    // second at 60 Hz, pass before the next press.
    void shoot() {
        input->Fire_Btn(true);
        world.step();
        input->Fire_Btn(false);
        world.step_frames(64);
    }
    // The press is seen by one step and released before the next, so one call moves on by one
    // weapon.
    void next_weapon() {
        input->Select_NExt_Weap(true);
        world.step();
        input->Select_NExt_Weap(false);
        world.step();
    }

    // Declared first, so it is set up before the world and torn down after it. The prefs likewise
    // stand before the world that holds a pointer to them.
    game::WeaponTableForTest table{kTenWeapons};
    host::fps::HitRoute saved_route;
    host::MemoryPrefs prefs;
    host::World world;
    CoinWallet* wallet = nullptr;
    WeaponScreen* screen = nullptr;
    host::fps::Player* kit = nullptr;
    PlayerInput* input = nullptr;
    HitNotes* notes = nullptr;
};

TEST(WeaponTable, ATenthWeaponIsOfferedBoughtCarriedSwitchedToAndHitsForItsDamage) {
    TenWeapons t;
    // On the game's weapon screen after the nine, with the price, tile and label of its row,
    // locked until bought.
    ASSERT_NE(t.screen, nullptr);
    // Fatal, because index 9 is used throughout what follows.
    ASSERT_EQ(t.screen->Item_Buttons.size(), 10u);
    ASSERT_EQ(t.screen->All_Items.size(), 10u);
    EXPECT_EQ(t.screen->All_Items[9]->name(), "Pickup_Crossbow");
    EXPECT_EQ(t.button(9)->object().name(), "Pickup_Crossbow");
    EXPECT_EQ(t.button(9)->object().parent()->name(), "Panel_Pickup_Crossbow");
    EXPECT_FALSE(t.button(9)->object().parent()->active_self());
    EXPECT_EQ(t.button(9)->unlock, ItemButton::coins);
    EXPECT_FLOAT_EQ(t.button(9)->price, 600);
    EXPECT_EQ(t.button(9)->object().get<host::Image>()->sprite.name, "weapon_crossbow");
    EXPECT_EQ(t.label(9), "Crossbow: 600 coins");
    EXPECT_EQ(t.label(0), "Hunting knife: Free");
    EXPECT_EQ(t.label(2), "Sniper rifle: 1500 coins");
    EXPECT_FALSE(t.button(9)->unlocked);
    EXPECT_TRUE(t.button(0)->unlocked);

    // Nine steps lead from index 0 to 9, the last row.
    for (int i = 0; i < 9; ++i) t.screen->SelectNext();
    t.world.step();  // the button shown first starts now
    ASSERT_EQ(t.screen->current_index(), 9);
    EXPECT_TRUE(t.screen->All_Items[9]->active_self());
    EXPECT_TRUE(t.button(9)->object().parent()->active_in_hierarchy());
    EXPECT_TRUE(t.button(9)->lock_images[0]->active_self()) << "locked";
    // The click on a locked item does not spend anything yet; Unlock_Button on the wallet
    // completes the purchase, taking 1000 to 400 and setting the pref made of the item's name and
    // "_Item_Cash".
    ASSERT_TRUE(t.button(9)->object().get<host::Button>()->click());  // locked: asks to buy
    t.wallet->Unlock_Button();
    EXPECT_FALSE(t.button(9)->lock_images[0]->active_self()) << "unlocked";
    EXPECT_TRUE(t.button(9)->unlocked);
    EXPECT_FLOAT_EQ(t.prefs.get_float("TotalCoins"), 400);
    EXPECT_EQ(t.prefs.get_int("Pickup_Crossbow_Item_Cash"), 1);

    // The choice crosses to the play scene through the "SelectedCArs" pref, which holds the item's
    // name and not its index or slot.
    t.screen->PlayBtn();
    t.world.step();
    t.world.step();  // the play scene starts
    ASSERT_EQ(t.world.scene().name(), "GamePlay");
    EXPECT_EQ(t.prefs.get_string("SelectedCArs"), "Pickup_Crossbow");
    EXPECT_EQ(app::weapon_word("Pickup_Crossbow"), "crossbow");

    // Carried from the start in its slot past the nine, then the knife, then back.
    ASSERT_EQ(t.kit->current_weapon_slot(), 10);
    t.shoot();
    // Only slots 10 and 1 are carried, so next goes from 10 round to the knife and then straight
    // back to 10, passing over the weapons not carried.
    t.next_weapon();
    ASSERT_EQ(t.kit->current_weapon_slot(), 1);
    t.shoot();
    t.next_weapon();
    ASSERT_EQ(t.kit->current_weapon_slot(), 10);
    t.shoot();
    // The first shot takes the crossbow's start damage, 120. After switching, the knife gives its
    // switch damage, 80, and the crossbow then gives 110 instead of 120. Exactly three entries
    // also show that each press hit once.
    EXPECT_EQ(t.notes->hits, (std::vector<float>{120, 80, 110}));
}

}  // namespace
