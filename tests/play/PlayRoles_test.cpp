// The start of play: the placement table, the four roles, and the
// first-person / third-person view switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/log.h"
#include "play/PlayController.h"
#include "play/play_scene.h"
#include "wildlife/LoopWalker.h"

namespace {

using test_play::PlayScene;
using test_play::PlayWorld;

// Passes when the distance between the two vectors is under 0.001, and a miss prints both of them
// with the case's label. EXPECT_LT lets the test run on, so one bad row doesn't hide the rows
// after it. It also compares Euler angles, as plain numbers: 0 and 360 would count as different.
void expect_near(host::Vec3 a, host::Vec3 b, const std::string& what) {
    EXPECT_LT(glm::length(a - b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                         << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Counts whole lines that match exactly. A search for "fadeAnim" does not count a line such as
// "play fadeAnimation".
int count(const std::vector<std::string>& lines, std::string_view line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(Placement, EachLevelTakesItsStartSlotOrStaysWhereTheSceneHasIt) {
    struct Case {
        int level, slot;
    };
    // Twelve levels share the four start slots; levels 5, 9 and 17, for example, all use slot 0. A
    // slot of -1 means that nothing is moved, and 0 and 21 check that numbers on either side of
    // the listed levels behave the same way.
    const Case cases[] = {{5, 0},   {9, 0},   {17, 0},  {6, 1},   {10, 1}, {18, 1},  {7, 2},
                          {13, 2},  {8, 3},   {14, 3},  {1, -1},  {4, -1}, {11, -1}, {12, -1},
                          {15, -1}, {16, -1}, {19, -1}, {20, -1}, {0, -1}, {21, -1}};
    for (const Case& c : cases) {
        // Each row gets its own world, so positions moved by one level can't carry over into the
        // next row.
        PlayWorld play;
        play.load(1);
        PlayScene& s = play.scene;
        const host::Vec3 fps_before = s.fps_player->transform().position();
        // The level changes after the scene was loaded as level 1, itself a row without a slot.
        // The placements below therefore come from LevelPositions reading this value when it is
        // called.
        play.prefs.set_int("Level", c.level);
        s.controller->LevelPositions();
        const std::string what = "level " + std::to_string(c.level);
        // This branch has to come before the casts below: -1 turned into a size_t would be a huge
        // index.
        if (c.slot < 0) {
            expect_near(s.fps_player->transform().position(), fps_before, what);
            expect_near(s.character->transform().position(), {0, 0, 0}, what);
            expect_near(s.jeep->transform().position(), {0, 0, 0}, what);
            continue;
        }
        const host::GameObject& on_foot = *s.fps_pos[static_cast<std::size_t>(c.slot)];
        const host::GameObject& jeep = *s.jeep_pos[static_cast<std::size_t>(c.slot)];
        // Both bodies go to the same on-foot slot, whichever view is showing, while the jeep has a
        // slot table of its own with the same index.
        for (host::GameObject* player : {s.fps_player, s.character}) {
            expect_near(player->transform().position(), on_foot.transform().position(), what);
            expect_near(player->transform().local_euler_angles(),
                        on_foot.transform().local_euler_angles(), what);
        }
        expect_near(s.jeep->transform().position(), jeep.transform().position(), what);
        expect_near(s.jeep->transform().local_euler_angles(), jeep.transform().local_euler_angles(),
                    what);
    }
}

// The first three match a flag in the level record; on_foot is what remains when none of those
// flags is set.
enum class Role { jeep, heli, under_water, on_foot };

// One role with the camera range, look limits, sky and log line expected after the OK click.
struct RoleCase {
    const char* name;
    Role role;
    float far_clip;
    float lower_look, upper_look;
    const char* sky;
    const char* log_line;  // "" for none
};

// The helicopter is the row with the long view, 2000 against 150, and it narrows the lower look
// limit to -40. Under water narrows the upper limit to 35 instead and changes the sky.
const RoleCase kRoles[] = {
    {"route jeep", Role::jeep, 150, -80, 80, "", "Is_Jeep_On_Way_LevelTrue"},
    {"helicopter", Role::heli, 2000, -40, 80, "", "Is_Heli_LevelTrue"},
    {"under water", Role::under_water, 150, -80, 35, "UnderWaterSky", "Is_UnderWaterLevelTrue"},
    {"on foot", Role::on_foot, 150, -80, 80, "", "switccccc"},
};

// Runs the same OK click once for each role. Level 9 is used throughout, so the table above gives
// slot 0 and the differences between rows come from the record's flags alone.
TEST(Roles, TheOkClickPlacesThePlayerAndSetsUpTheRole) {
    for (const RoleCase& c : kRoles) {
        PlayWorld play;
        // The callback edits the scene before the controller sets itself up, so the flags are
        // already in the record when the role is chosen.
        play.load(9, [&](PlayScene& s) {
            auto& r = s.record(9);
            r.route_jeep_level = c.role == Role::jeep;
            r.helicopter_level = c.role == Role::heli;
            r.under_water_level = c.role == Role::under_water;
        });
        PlayScene& s = play.scene;
        // The state before the click: crosshair hidden and the camera cut to a range of 2.
        // Checking it first proves that the later values come from the click.
        EXPECT_FALSE(s.crosshair->active_self()) << c.name;
        EXPECT_FLOAT_EQ(s.fps_camera->far_clip, 2) << c.name;
        // Capture begins after the load, so the count of two fades below covers the click alone.
        host::LogCapture log;
        s.controller->ObjectiveDialogueOk_Button_Click();

        EXPECT_FLOAT_EQ(s.fps_camera->far_clip, c.far_clip) << c.name;
        EXPECT_FLOAT_EQ(s.look->lower_limit, c.lower_look) << c.name;
        EXPECT_FLOAT_EQ(s.look->upper_limit, c.upper_look) << c.name;
        EXPECT_EQ(host::scene().sky(), c.sky) << c.name;
        EXPECT_TRUE(log.contains(c.log_line)) << c.name;
        // Every role ends with one "fps" event; on foot it comes from the view switch.
        EXPECT_EQ(play.player_events, std::vector<std::string>{"fps"}) << c.name;
        // The minimap is told to follow once in every role, so a vehicle set-up must not add a
        // second call to the one made on foot by the view switch.
        EXPECT_EQ(s.minimap->follow_count(), 1) << c.name;
        EXPECT_EQ(s.minimap->followed_key(), "fps") << c.name;
        EXPECT_EQ(s.minimap->followed(), s.fps_player) << c.name;
        // The fade plays twice: in the role set-up and at the start of play.
        EXPECT_EQ(count(log.lines(), "fadeAnim"), 2) << c.name;
        EXPECT_EQ(count(s.fade->history(), "play fadeAnimation"), 2) << c.name;
        EXPECT_TRUE(s.fade->object().active_self()) << c.name;

        EXPECT_FALSE(s.dialogue->active_self()) << c.name;
        EXPECT_TRUE(s.hud[0]->active_self() && s.hud[1]->active_self()) << c.name;
        EXPECT_TRUE(s.minimap->object().active_self()) << c.name;
        EXPECT_TRUE(s.jeep_minimap->active_self()) << c.name;
        EXPECT_TRUE(s.crosshair->active_self()) << c.name;
        EXPECT_TRUE(s.main_canvas->active_self()) << c.name;
        // The jeep goes to its own slot 0 in every role, even when the player ends up elsewhere.
        expect_near(s.jeep->transform().position(), s.jeep_pos[0]->transform().position(), c.name);

        // True for under water as well, which has no vehicle: that role also hides the switch
        // button and objects 5 and 6 of the first-person set.
        const bool vehicle = c.role != Role::on_foot;
        EXPECT_EQ(s.fps_objects[5]->active_self(), !vehicle) << c.name;
        EXPECT_EQ(s.fps_objects[6]->active_self(), !vehicle) << c.name;
        EXPECT_EQ(s.switch_button->active_self(), !vehicle) << c.name;
        EXPECT_EQ(s.jeep_mover->active_self(), c.role == Role::jeep) << c.name;
        EXPECT_EQ(s.heli->active_self(), c.role == Role::heli) << c.name;
        // An object's active state and its walker's enabled state are separate switches, so both
        // are checked. The vehicle of a role that isn't played must have both off.
        EXPECT_EQ(s.jeep_mover->get<LoopWalker>()->enabled(), c.role == Role::jeep) << c.name;
        EXPECT_EQ(s.heli->get<LoopWalker>()->enabled(), c.role == Role::heli) << c.name;
        EXPECT_EQ(s.jungle->active_self(), c.role != Role::under_water) << c.name;
        EXPECT_EQ(s.under_water->active_self(), c.role == Role::under_water) << c.name;
        EXPECT_EQ(count(s.managers_audio->history(), "stop"), c.role == Role::under_water ? 1 : 0)
            << c.name;

        // Where the player must end up. The three special roles override the slot placement; on
        // foot keeps slot 0, the one for level 9.
        host::GameObject* seat = c.role == Role::jeep          ? s.jeep_seat
                                 : c.role == Role::heli        ? s.heli_seat
                                 : c.role == Role::under_water ? s.under_water_start
                                                               : s.fps_pos[0];
        // Only the jeep and the helicopter become the player's parent. Under water moves the
        // player to its start point but leaves it without a parent, as on foot.
        host::GameObject* parent = c.role == Role::jeep   ? s.jeep_mover
                                   : c.role == Role::heli ? s.heli
                                                          : nullptr;
        EXPECT_EQ(s.fps_player->parent(), parent) << c.name;
        // Positions are compared in world space, the angles relative to each object's own parent.
        expect_near(s.fps_player->transform().position(), seat->transform().position(), c.name);
        expect_near(s.fps_player->transform().local_euler_angles(),
                    seat->transform().local_euler_angles(), c.name);
    }
}

// The controller looks its crosshair up by name while loading, and the result replaces whatever
// the field held. With the expected name gone the field ends up null, and the OK click must still
// finish the role set-up.
TEST(Roles, TheCrosshairIsWhateverTheSceneNamesSoAndMayBeMissing) {
    PlayWorld play;
    host::GameObject* decoy = nullptr;
    play.load(3, [&](PlayScene& s) {
        s.record(3).helicopter_level = true;
        s.crosshair->set_name("Crosshair");  // the kit's clone is not there
        decoy = &s.controller_object->scene().create_object("DesignersCrosshair");
        decoy->set_active(false);
        s.controller->Cross_Hair_Obj = decoy;
    });
    PlayScene& s = play.scene;
    // Null rather than the decoy: a failed lookup does not fall back to the object assigned in the
    // scene.
    EXPECT_FALSE(s.controller->Cross_Hair_Obj);
    s.controller->ObjectiveDialogueOk_Button_Click();
    EXPECT_FALSE(decoy->active_self());
    EXPECT_TRUE(s.crosshair->active_self());  // not the controller's: left as the scene has it
    EXPECT_EQ(play.player_events, std::vector<std::string>{"fps"});
}

// Checks what the parenting is for: moving the vehicle by 5 along x moves the player by the same
// 5, with no call to the controller in between.
TEST(Roles, ThePlayerRidesAlongWithItsVehicle) {
    PlayWorld play;
    play.load(9, [](PlayScene& s) { s.record(9).route_jeep_level = true; });
    PlayScene& s = play.scene;
    s.controller->ObjectiveDialogueOk_Button_Click();
    const host::Vec3 before = s.fps_player->transform().position();
    s.jeep_mover->transform().translate_world({5, 0, 0});
    expect_near(s.fps_player->transform().position(), before + host::Vec3{5, 0, 0}, "riding");
}

// On foot the OK click runs the view switch, which flips Is_Character_Or_FPs before play begins. A
// scene saved with true, first person, therefore starts in the character view with "chrt", and one
// saved with false starts with "fps".
TEST(ViewSwitch, OnFootTheStartSwitchInvertsTheDesignersView) {
    struct Case {
        bool designer_first_person;
        const char* event;
        const char* icon;
    };
    for (const Case& c : {Case{true, "chrt", "gun"}, Case{false, "fps", "character"}}) {
        PlayWorld play;
        play.load(
            5, [&](PlayScene& s) { s.controller->Is_Character_Or_FPs = c.designer_first_person; });
        PlayScene& s = play.scene;
        s.controller->ObjectiveDialogueOk_Button_Click();
        EXPECT_EQ(play.player_events, std::vector<std::string>{c.event});
        EXPECT_EQ(s.minimap->follow_count(), 1);
        EXPECT_EQ(s.minimap->followed_key(), c.event);
        // The icon stands for the view the next press would bring: "gun" while the character
        // shows, "character" in first person.
        EXPECT_EQ(s.switch_image->sprite.name, c.icon);
        EXPECT_EQ(s.controller->Is_Character_Or_FPs, !c.designer_first_person);
        // The flag was inverted by the click, so a designer's true means that the character view
        // is now showing.
        const bool character = c.designer_first_person;
        for (auto* o : s.character_objects) EXPECT_EQ(o->active_self(), character) << c.event;
        for (auto* o : s.fps_objects) EXPECT_EQ(o->active_self(), !character) << c.event;
        EXPECT_EQ(s.follow_camera->enabled(), character);
        EXPECT_EQ(s.crosshair->active_self(), !character);
        EXPECT_TRUE(s.jeep->active_self());
        if (character) {
            // The character takes the first-person player's place, its camera rig the character's.
            expect_near(s.character->transform().position(), s.fps_player->transform().position(),
                        "character");
            expect_near(s.character_objects[2]->transform().position(),
                        s.character->transform().position(), "rig");
        } else {
            // In the other direction the first-person player takes the character's place, so a
            // switch never makes the player jump.
            expect_near(s.fps_player->transform().position(), s.character->transform().position(),
                        "first person");
        }
    }
}

// Calls the switch directly, without the OK click, so the counts hold nothing from a role set-up.
// The flag starts at true, first person, which makes the first event "chrt" and the second "fps".
TEST(ViewSwitch, TwoSwitchesReturnToTheStartViewEachRaisingAndFadingOnce) {
    PlayWorld play;
    play.load(1, [](PlayScene& s) { s.controller->Is_Character_Or_FPs = true; });
    PlayScene& s = play.scene;
    host::LogCapture log;
    s.controller->SwitchControls();
    EXPECT_EQ(play.player_events, std::vector<std::string>{"chrt"});
    EXPECT_EQ(count(log.lines(), "fadeAnim"), 1);
    EXPECT_TRUE(log.contains("infoPlayer_Info"));
    s.controller->SwitchControls();
    EXPECT_EQ(play.player_events, (std::vector<std::string>{"chrt", "fps"}));
    // The capture spans both switches, so a total of 2 means one fade for each.
    EXPECT_EQ(count(log.lines(), "fadeAnim"), 2);
    EXPECT_TRUE(s.controller->Is_Character_Or_FPs);
    EXPECT_EQ(s.switch_image->sprite.name, "character");
    for (auto* o : s.fps_objects) EXPECT_TRUE(o->active_self());
    for (auto* o : s.character_objects) EXPECT_FALSE(o->active_self());
}

// False hides the button in every role. True brings it back only if the record has none of the
// three role flags, since the other roles don't offer the view switch.
TEST(ViewSwitch, TheSwitchButtonHidesDuringReloadsAndShowsAgainOnlyOnFoot) {
    struct Case {
        const char* name;
        bool jeep, heli, under_water;
        bool shown_after_reload;
    };
    const Case cases[] = {
        {"on foot", false, false, false, true},
        {"route jeep", true, false, false, false},
        {"helicopter", false, true, false, false},
        {"under water", false, false, true, false},
    };
    for (const Case& c : cases) {
        PlayWorld play;
        play.load(2, [&](PlayScene& s) {
            s.record(2).route_jeep_level = c.jeep;
            s.record(2).helicopter_level = c.heli;
            s.record(2).under_water_level = c.under_water;
            // Shown in advance, so that the hiding below is a visible change.
            s.switch_button->set_active(true);
        });
        PlayScene& s = play.scene;
        s.controller->Handle_Switch_Controls_Btn(false);
        EXPECT_FALSE(s.switch_button->active_self()) << c.name;
        s.controller->Handle_Switch_Controls_Btn(true);
        EXPECT_EQ(s.switch_button->active_self(), c.shown_after_reload) << c.name;
    }
}

// The reload handler looks at the role and not at whether the level is over, so on foot it shows
// the button again after completion. The click is still refused, so the view can't change once the
// level has ended.
TEST(ViewSwitch, AReloadAfterCompletionShowsAButtonThatCannotBeUsed) {
    PlayWorld play;
    play.load(2);
    PlayScene& s = play.scene;
    s.controller->ObjectiveDialogueOk_Button_Click();
    s.controller->LevelCompleted();
    s.controller->Handle_Switch_Controls_Btn(false);
    s.controller->Handle_Switch_Controls_Btn(true);
    EXPECT_TRUE(s.switch_button->active_self());
    EXPECT_FALSE(s.controller->switch_button()->click());
}

// Level 0 has no record to read a role from, so the request to show the button changes nothing.
TEST(ViewSwitch, WithoutARecordTheSwitchButtonStaysAsItIs) {
    PlayWorld play;
    play.load(0);
    play.scene.controller->Handle_Switch_Controls_Btn(true);
    EXPECT_FALSE(play.scene.switch_button->active_self());
}

// The scene may be saved with both components disabled; the controller enables them while loading,
// and switch_button() hands out that same button.
TEST(ViewSwitch, TheSwitchImageAndButtonAreEnabledAtCreation) {
    PlayWorld play;
    play.load(1, [](PlayScene& s) {
        s.switch_image->set_enabled(false);
        s.switch_button->get<host::Button>()->set_enabled(false);
    });
    EXPECT_TRUE(play.scene.switch_image->enabled());
    EXPECT_TRUE(play.scene.switch_button->get<host::Button>()->enabled());
    EXPECT_EQ(play.scene.controller->switch_button(),
              play.scene.switch_button->get<host::Button>());
}

// The toggle goes by its own state and does not look at the canvas. The role set-up has already
// shown the controls here, so the first press changes nothing visible, the second hides them and
// the third shows them again.
TEST(ControlsToggle, TheFirstPressShowsTheControlsEvenWhenARoleAlreadyDid) {
    PlayWorld play;
    play.load(3, [](PlayScene& s) {
        s.record(3).helicopter_level = true;
        s.main_canvas->set_active(false);
    });
    PlayScene& s = play.scene;
    s.controller->ObjectiveDialogueOk_Button_Click();
    EXPECT_TRUE(s.main_canvas->active_self());
    s.controller->Hide_Or_Display_Controlls();
    EXPECT_TRUE(s.main_canvas->active_self());
    s.controller->Hide_Or_Display_Controlls();
    EXPECT_FALSE(s.main_canvas->active_self());
    s.controller->Hide_Or_Display_Controlls();
    EXPECT_TRUE(s.main_canvas->active_self());
}

// Each OK click repeats the whole start: placement first, then the view switch. The second click
// therefore flips the view from "fps" to "chrt".
TEST(Roles, AFollowUpObjectivesSecondOkMovesThePlayerBackAndSwitchesTheViewAgain) {
    PlayWorld play;
    play.load(6);
    PlayScene& s = play.scene;
    s.controller->ObjectiveDialogueOk_Button_Click();
    // Moves the player well away from the slot, so that the return can be seen.
    s.fps_player->transform().set_position({-50, 0, -50});
    s.controller->ObjectiveDialogueOk_Button_Click();
    EXPECT_EQ(play.player_events, (std::vector<std::string>{"fps", "chrt"}));
    // Level 6 uses slot 1. The character copies the first-person player's position, so it lands
    // here only if the player was put back before the switch.
    expect_near(s.character->transform().position(), s.fps_pos[1]->transform().position(),
                "back at the start slot");
}

}  // namespace
