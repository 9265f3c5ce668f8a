// The designer rules `hunt check` adds for objective records, the tally and
// the hunted animals.
#include <gtest/gtest.h>

#include "host/scene/scene_files.h"
#include "play/play_scene.h"
#include "support/scene_rules.h"

namespace {

using game::Species;
using Positions = ObjectiveRecord::Positions;
constexpr auto position_of = &ObjectiveRecord::position_of;
using test_play::PlayScene;

// The play scene built in code, every record made valid, then `spoil` applied.
std::vector<std::string> problems(const std::function<void(PlayScene&)>& spoil) {
    // The scene function fills the local PlayScene while load_scene_now runs, so its pointers are
    // usable once that call returns. The rules are then run on the built scene as though it were
    // GamePlay.json, which is why that name appears in the reported problems.
    host::World world;
    host::MemoryPrefs prefs;
    world.set_prefs(&prefs);
    PlayScene s;
    world.register_scene("GamePlay", [&](host::Scene& scene, std::string&) {
        test_play::build_play_scene(scene, s, [&](PlayScene& p) {
            // One deer shown in slot 1 satisfies the target and slot rules for each record, so
            // what a case reports comes from its own change.
            for (ObjectiveRecord* r : p.records) {
                test_play::ask(*r, Species::deer, 1);
                r->panel_slots[0] = position_of(game::Species::deer);
            }
            // Runs last so that a case can overwrite the valid values set just above.
            spoil(p);
        });
        return true;
    });
    world.load_scene_now("GamePlay");
    // A folder holding every scene of the flow, so only the objective rules have a say.
    return test_support::scene_rule_problems(
        world.scene(), std::filesystem::path(HUNT_TEST_DIR) / "fixtures" / "frontend",
        "GamePlay.json");
}

// A valid follow-up record for `level`, inactive beside the levels.
ObjectiveRecord& follow_up(PlayScene& s, ObjectiveRecord& level) {
    // The name gives the paths expected below: Level9 leads to /Levels/Level9_Next, beside its
    // level under the tally object.
    host::GameObject& next =
        s.tally_object->scene().create_object(level.object().name() + "_Next", s.tally_object);
    next.set_active(false);
    auto& record = next.add<ObjectiveRecord>();
    record.play_controller = s.controller;
    // Target, slot and message are all filled because a follow-up is held to the same rules as a
    // level's record; leaving one out would add a second problem to the cases that use this
    // helper.
    test_play::ask(record, Species::lion, 1);
    record.panel_slots[0] = position_of(game::Species::lion);
    record.message = "Now the lion";
    level.follow_up = &next;
    return record;
}

// The baseline for the cases below: without a change the list is empty. A jeep level with a jeep
// follow-up is valid too, so the role rule objects to a difference, not to the flag.
TEST(ObjectiveRules, AWellMadePlaySceneHasNoProblem) {
    EXPECT_EQ(problems([](PlayScene&) {}), std::vector<std::string>{});
    EXPECT_EQ(problems([](PlayScene& s) {
                  ObjectiveRecord& next = follow_up(s, s.record(9));
                  s.record(9).route_jeep_level = true;
                  next.route_jeep_level = true;
              }),
              std::vector<std::string>{})
        << "a follow-up of the same role";
}

// Each change breaks exactly one rule, and the message must give the object's path, the field and
// the reason.
TEST(ObjectiveRules, EachMistakeIsNamedWhereItIs) {
    struct Case {
        const char* what;
        std::function<void(PlayScene&)> spoil;
        const char* problem;
    };
    // Slot numbers in messages count from 1: filling index 2 while index 1 is empty is reported at
    // Icon_Position_3. The target of 0 is written straight into the counts, leaving the deer flag
    // and slot valid so that only the amount is wrong. A mismatched role is reported on the
    // follow-up, not on its level, and names the level's value to copy.
    const Case cases[] = {
        {"a gap in the slots",
         [](PlayScene& s) { s.record(2).panel_slots[2] = position_of(game::Species::lion); },
         "GamePlay.json: /Levels/Level2: Levels_Objectives.Icon_Position_3: slots must be filled "
         "from slot 1 without a gap"},
        {"a target of 0",
         [](PlayScene& s) { s.record(3).target_counts[index_of(Species::deer)] = 0; },
         "/Levels/Level3: Levels_Objectives.Deer_Target: deer is a target, so ask for at least 1 "
         "(it is 0)"},
        {"a target without a slot",
         [](PlayScene& s) { test_play::ask(s.record(4), Species::hipo, 1); },
         "/Levels/Level4: Levels_Objectives.IsFight_Hipo_Target: hipo is a target but no "
         "Icon_Position shows it"},
        {"an empty message", [](PlayScene& s) { s.record(5).message.clear(); },
         "/Levels/Level5: Levels_Objectives.msg: the objective message is empty"},
        {"an animal the tally cannot name",
         [](PlayScene& s) {
             // The tag marks it as hunted, but "Lioness" holds no species fragment, although
             // "LionSV" is tallied as a lion. A partial likeness to a species name is not enough.
             s.tally_object->scene().create_object("Lioness", s.levels[0]).set_tag("Flesh");
         },
         "/Levels/Level1/Lioness: a hunted animal (tag \"Flesh\") whose name holds no species "
         "fragment is never tallied"},
        {"a follow-up on foot in a jeep level",
         [](PlayScene& s) {
             ObjectiveRecord& next = follow_up(s, s.record(9));
             s.record(9).route_jeep_level = true;
             next.helicopter_level = false;
         },
         "/Levels/Level9_Next: Levels_Objectives.Is_Jeep_On_Way_Level: a follow-up objective "
         "plays the role of its level: /Levels/Level9 has Is_Jeep_On_Way_Level true, so give "
         "this record the same"},
        {"a follow-up in the helicopter after an on-foot level",
         [](PlayScene& s) { follow_up(s, s.record(3)).helicopter_level = true; },
         "/Levels/Level3_Next: Levels_Objectives.Is_Heli_Level: a follow-up objective plays the "
         "role of its level: /Levels/Level3 has Is_Heli_Level false"},
        {"too few level objects", [](PlayScene& s) { s.tally->level_objects.pop_back(); },
         "/Levels: SurvivalLevelsManager.AllLevels: needs one level object for each of the "
         "levels 1 to 20; it has 19"},
        {"a controller naming another object as its tally",
         [](PlayScene& s) { s.controller->All_Levels = s.main_canvas; },
         "/LevelManager: GameController.All_Levels: names an object without a "
         "SurvivalLevelsManager"},
    };
    for (const Case& c : cases) {
        const auto found = problems(c.spoil);
        // Exactly one problem: none means the rule missed the mistake, and two mean that the
        // change or another rule reaches further than meant. It also has to stop here before
        // found[0] is read from an empty list.
        ASSERT_EQ(found.size(), 1u) << c.what << (found.empty() ? "" : ": " + found[0]);
        // A substring match, since several cases give only part of the message.
        EXPECT_NE(found[0].find(c.problem), std::string::npos) << c.what << ": " << found[0];
    }
}

}  // namespace
