// The objective record: start-up, the completion test on every tallied kill,
// the follow-up objective, the extra activity and unsubscribing.
#include "objectives/ObjectiveRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/log.h"
#include "play/play_scene.h"

namespace {

using game::Species;
using Positions = ObjectiveRecord::Positions;
// Calls below pass only a species, so this must stay a pointer to a static member; a pointer to a
// non-static one could not be called this way.
constexpr auto position_of = &ObjectiveRecord::position_of;
using test_play::ask;
using test_play::PlayScene;
using test_play::PlayWorld;

// Compares whole lines, so text logged as part of a longer line does not count. Tests use it where
// the number of repeats matters, not just whether the text was logged.
int count_lines(const host::LogCapture& log, std::string_view line) {
    return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), line));
}

// An unset target reads -1, not 0. The flag and the count are separate: is_target tells whether a
// species takes part, and the count alone does not.
TEST(ObjectiveRecord, StartsWithNoTargetsNoFlagsAndEmptySlots) {
    ObjectiveRecord record;
    for (const auto& s : game::kSpecies) {
        EXPECT_FALSE(record.is_target(s.species)) << s.key;
        EXPECT_EQ(record.target(s.species), -1) << s.key;
    }
    for (Positions slot : record.panel_slots) EXPECT_EQ(slot, Positions::none);
}

// Setup runs inside load, before the record starts, so targets and slots are in place when
// starting reads them. The handler count of 2 is what shows that starting subscribed once.
TEST(ObjectiveRecord, StartingSubscribesOnceFillsThePanelAndPlacesTheSlotRows) {
    PlayWorld play;
    host::LogCapture log;
    play.load(3, [](PlayScene& s) {
        auto& r = s.record(3);
        ask(r, Species::deer, 2);
        ask(r, Species::lion, 1);
        ask(r, Species::hipo, 1);
        // Deer, hipo, lion here against deer, lion, hipo in the ask calls above: the icons must
        // follow the slot order, so hipo is expected at marker 1 and lion at marker 2.
        r.panel_slots = {position_of(game::Species::deer), position_of(game::Species::hipo),
                         position_of(game::Species::lion), Positions::none, Positions::none};
    });
    PlayScene& s = play.scene;
    EXPECT_EQ(HuntTally::ObjectiveType_Name_Event.size(),
              2u);  // the test's and the record's
    EXPECT_EQ(s.tally->current_record.get(), &s.record(3));
    EXPECT_EQ(s.icon(Species::deer).transform().position(),
              s.icon_markers[0]->transform().position());
    EXPECT_EQ(s.icon(Species::hipo).transform().position(),
              s.icon_markers[1]->transform().position());
    EXPECT_EQ(s.icon(Species::lion).transform().position(),
              s.icon_markers[2]->transform().position());
    EXPECT_TRUE(log.contains("deer"));
    // The dialogue was asked for: level 3 on a fresh store shows its tutorial first.
    EXPECT_TRUE(s.tutorial_first->active_self());
    EXPECT_TRUE(log.contains("Tutorial_Or_Objective_Dialogue"));

    // Hiding the level object drops the record's handler, taking the count from 2 to 1. Showing it
    // again does not bring the handler back, because subscribing belongs to the one-time start.
    // The step after it gives a second start the chance to happen, so the count of 1 is a real
    // result.
    s.levels[2]->set_active(false);
    s.levels[2]->set_active(true);
    play.world.step();
    EXPECT_EQ(HuntTally::ObjectiveType_Name_Event.size(), 1u);  // not subscribed again
}

// Two deer and one lion need three kills, so in each order the objective may complete at index 2
// and not before. "Gazelle" counts as deer and "LionSV" as lion.
TEST(ObjectiveRecord, CompletesAtTheLastOfSeveralTargetsInAnyOrder) {
    const std::vector<std::vector<std::string>> orders = {
        {"Gazelle", "Gazelle", "LionSV"},
        {"Gazelle", "LionSV", "Gazelle"},
        {"LionSV", "Gazelle", "Gazelle"},
    };
    for (const auto& kills : orders) {
        // A new world for each order: Level_End is expected false at the first kill, although the
        // order before left it true, and the totals must start from zero.
        PlayWorld play;
        play.load(6, [](PlayScene& s) {
            ask(s.record(6), Species::deer, 2);
            ask(s.record(6), Species::lion, 1);
        });
        host::LogCapture log;
        for (std::size_t i = 0; i < kills.size(); ++i) {
            play.kill(kills[i]);
            const bool last = i + 1 == kills.size();
            EXPECT_EQ(log.contains("achieved"), last) << kills[0] << kills[1] << " kill " << i;
            EXPECT_EQ(play_events::Level_End, last);
        }
        EXPECT_EQ(play.scene.total_text(Species::deer).text, "2");
        EXPECT_EQ(play.scene.total_text(Species::lion).text, "1");
    }
}

// Each recognised kill, target or not, makes the record compare all flagged targets with the
// totals. The cases fix which kill first finds nothing left open.
TEST(ObjectiveRecord, EveryKillRunsTheWholeTest) {
    struct Case {
        const char* what;
        std::vector<std::pair<Species, int>> targets;
        std::vector<std::string> kills;
        int completes_at;  // index of the kill that completes, -1 for none
    };
    // With no flags, "Rock" is no known species and triggers no test, while "Hyena" does and finds
    // nothing open, so completion comes at index 1. Targets of 0 and -1 are already met by a total
    // of 0, so one lion is enough. With deer 1 and shark 1, two gazelles leave the shark open and
    // the third kill completes.
    const Case cases[] = {
        {"a non-target kill before the targets are met",
         {{Species::deer, 1}},
         {"Zebra", "Gazelle"},
         1},
        {"a non-target kill after they are met completes again",
         {{Species::lion, 1}},
         {"LionSV", "Zebra"},
         0},
        {"no flag at all: the first recognised kill", {}, {"Rock", "Hyena"}, 1},
        {"a flagged target of 0 passes from the start",
         {{Species::deer, 0}, {Species::lion, 1}},
         {"LionSV"},
         0},
        {"a flagged target of -1 passes from the start",
         {{Species::deer, -1}, {Species::lion, 1}},
         {"LionSV"},
         0},
        {"an open target blocks",
         {{Species::deer, 1}, {Species::shark, 1}},
         {"Gazelle", "Gazelle", "PA_Shark"},
         2},
    };
    for (const Case& c : cases) {
        PlayWorld play;
        play.load(11, [&](PlayScene& s) {
            for (auto [species, target] : c.targets) ask(s.record(11), species, target);
        });
        // Created after the load, so it holds only what the kills log.
        host::LogCapture log;
        for (std::size_t i = 0; i < c.kills.size(); ++i) {
            play.kill(c.kills[i]);
            // The log accumulates: once "achieved" is in it, it stays there. The expectation is
            // therefore true from the completing kill onwards, not just at that kill.
            const bool done = c.completes_at >= 0 && static_cast<int>(i) >= c.completes_at;
            EXPECT_EQ(log.contains("achieved"), done) << c.what << ", kill " << i;
        }
    }
}

// The line carries the species label and the running count, not the target of 3. The label need
// not match the killed object's name: a "Gazelle" is logged as "Deers" in the follow-up test.
TEST(ObjectiveRecord, EachEventIsLoggedWithItsLabelAndCounter) {
    PlayWorld play;
    play.load(2, [](PlayScene& s) { ask(s.record(2), Species::elephant, 3); });
    host::LogCapture log;
    play.kill("Elephant");
    EXPECT_TRUE(log.contains("name---Elephant---counter1"));
}

// Deer stays open throughout, so the three lions cannot complete the objective. The tally and the
// event both reach 3, while the panel text stops at the target of 2.
TEST(ObjectiveRecord, ARunningCountAboveItsTargetIsNotShown) {
    PlayWorld play;
    play.load(9, [](PlayScene& s) {
        ask(s.record(9), Species::lion, 2);
        ask(s.record(9), Species::deer, 1);
    });
    for (int i = 0; i < 3; ++i) play.kill("LionSV");
    EXPECT_EQ(play.scene.tally->total(Species::lion), 3);
    EXPECT_EQ(play.scene.total_text(Species::lion).text, "2");
    EXPECT_EQ(play.objective_events.back(), (std::pair<std::string, int>{"Lion", 3}));
}

// Completion has no guard against running twice. The first kill starts a 7 s wait for the result
// scene, and the second, 1 s later, starts another that would end at 8 s. After 1 + 5.9 = 6.9 s
// play is still on; at 7.1 s the first wait has loaded the result.
TEST(ObjectiveRecord, CompletionCallsKeepComingAndTheFirstResultLoadEndsTheScene) {
    PlayWorld play;
    host::GameObject* hiding = nullptr;
    play.load(5, [&](PlayScene& s) {
        ask(s.record(5), Species::deer, 1);
        hiding = &s.tally_object->scene().create_object("Hiding");
        s.record(5).hidden_at_completion = hiding;
    });
    host::LogCapture log;
    play.kill("Gazelle");
    EXPECT_FALSE(hiding->active_self());
    // Shown again by hand, so that finding it hidden after the next kill proves the completion
    // steps ran a second time.
    hiding->set_active(true);
    play.run(1);
    play.kill("Gazelle");  // a deer past the target: counted no further, completes again
    EXPECT_FALSE(hiding->active_self());
    EXPECT_EQ(count_lines(log, "achieved"), 2);
    EXPECT_EQ(play.scene.tally->total(Species::deer), 1);
    play.run(5.9);
    EXPECT_EQ(play.scene_name(), "GamePlay");
    play.run(0.2);
    EXPECT_EQ(play.scene_name(), "LevelComplet");
    EXPECT_EQ(play.level_end(), "complete");
}

// Meeting the first record's target does not end the level when a follow-up is set: the level
// object is hidden, the follow-up object is shown, and the tally keeps its totals. The deer
// already counted therefore serves as the first of the follow-up's two, and one more deer and a
// lion finish it.
TEST(ObjectiveRecord, AFollowUpObjectiveTakesOverWithTheCountsReachedSoFar) {
    PlayWorld play;
    ObjectiveRecord* follow_up = nullptr;
    play.load(12, [&](PlayScene& s) {
        ask(s.record(12), Species::deer, 1);
        host::GameObject& next = s.tally_object->scene().create_object("Ambulance", s.tally_object);
        // Must be inactive before the record is added, or the follow-up would start along with the
        // level's own record instead of at the handover.
        next.set_active(false);
        follow_up = &next.add<ObjectiveRecord>();
        // Set by hand because this record is created here, outside the set of level records that
        // the scene provides.
        follow_up->play_controller = s.controller;
        ask(*follow_up, Species::deer, 2);
        ask(*follow_up, Species::lion, 1);
        follow_up->message = "Now the lion";
        s.record(12).follow_up = &next;
    });
    PlayScene& s = play.scene;
    host::LogCapture log;
    play.kill("Gazelle");
    EXPECT_TRUE(log.contains("NExtMsg"));
    EXPECT_FALSE(log.contains("achieved"));
    EXPECT_FALSE(play_events::Level_End);
    EXPECT_FALSE(s.levels[11]->active_self());
    EXPECT_TRUE(follow_up->object().active_self());
    // The follow-up was not tested against the kill that started it.
    EXPECT_EQ(count_lines(log, "name---Deers---counter1"), 1);

    // Showing the object is not enough: the follow-up becomes the current record and fills the
    // panel when it starts, which happens in this step.
    play.world.step();
    EXPECT_EQ(s.tally->current_record.get(), follow_up);
    EXPECT_TRUE(s.dialogue->active_self());  // the tutorial was shown at the first objective
    EXPECT_EQ(s.typer->words_, "Now the lion");
    EXPECT_EQ(s.target_text(Species::deer).text, "2");
    EXPECT_EQ(s.total_text(Species::deer).text, "1");
    // The test's handler and the follow-up's; the first record dropped its own when its level
    // object was hidden.
    EXPECT_EQ(HuntTally::ObjectiveType_Name_Event.size(), 2u);

    play.kill("Gazelle");
    EXPECT_FALSE(log.contains("achieved"));
    play.kill("LionSV");
    EXPECT_TRUE(log.contains("achieved"));
    EXPECT_TRUE(play_events::Level_End);
}

// Three stages in a row: the strip for strip_seconds (3 s), the tally fade for 1 s, then the end
// canvases and the request for the dialogue. Each boundary is checked one frame before and exactly
// on time, so a change of a single frame in either wait shows up here.
TEST(ObjectiveRecord, TheExtraActivityShowsItsStripThenFadesThenAsksForTheDialogue) {
    PlayWorld play;
    host::GameObject *strip = nullptr, *activity = nullptr, *canvas = nullptr;
    play.load(14, [&](PlayScene& s) {
        auto& r = s.record(14);
        r.starts_with_activity = true;
        r.strip_seconds = 3;
        host::Scene& scene = s.tally_object->scene();
        strip = &scene.create_object("Strip");
        strip->set_active(false);
        activity = &scene.create_object("Activity");
        canvas = &scene.create_object("Canvas");
        canvas->set_active(false);
        r.activity_strip = strip;
        r.extra_activity = activity;
        // The null entry comes first on purpose: the canvas behind it must still be shown, so an
        // empty entry may not stop the walk through the list.
        r.activity_end_canvases = {nullptr, canvas};
    });
    PlayScene& s = play.scene;
    EXPECT_TRUE(strip->active_self());
    EXPECT_FALSE(s.tutorial->active_self());

    play.run(3 - PlayWorld::kFrame);
    EXPECT_TRUE(strip->active_self());
    EXPECT_FALSE(s.tally_fade->is_playing());
    play.run(PlayWorld::kFrame);
    EXPECT_FALSE(strip->active_self());
    EXPECT_TRUE(s.tally_fade->is_playing());
    // A negative speed plays the clip backwards, here at twice its normal rate.
    EXPECT_FLOAT_EQ(s.tally_fade->clip("fadeAnimation")->speed, -2);
    EXPECT_TRUE(activity->active_self());

    play.run(1 - PlayWorld::kFrame);
    EXPECT_FALSE(s.tutorial->active_self());
    play.run(PlayWorld::kFrame);
    // The activity stays visible through both the strip and the fade, and is hidden only when the
    // fade's second is over.
    EXPECT_FALSE(activity->active_self());
    EXPECT_TRUE(canvas->active_self());
    EXPECT_TRUE(s.tutorial->active_self());  // level 14, fresh store: the tutorial first
    EXPECT_FALSE(s.tally_fade->object().active_self());
}

// Level 10 is levels[9]. Its only target is one deer, so a record that was still subscribed would
// log the kill and complete at once.
TEST(ObjectiveRecord, AHiddenRecordNoLongerListens) {
    PlayWorld play;
    play.load(10, [](PlayScene& s) { ask(s.record(10), Species::deer, 1); });
    play.scene.levels[9]->set_active(false);
    host::LogCapture log;
    play.kill("Gazelle");
    EXPECT_FALSE(log.contains("name---"));
    EXPECT_FALSE(play_events::Level_End);
}

// Runs the registered checks directly on one record, without a scene file. The record has no
// levels manager above it, and its follow-up is a child of its own object, unlike the inactive
// sibling used for a real handover. The two reports are expected in that order.
TEST(ObjectiveRecord, SceneDataChecksNameTheMistake) {
    const host::ComponentType* type = host::Registry::instance().find("Levels_Objectives");
    host::World world;
    world.register_scene("S", [](host::Scene&, std::string&) { return true; });
    world.load_scene_now("S");
    host::GameObject& loose = world.scene().create_object("Loose");
    auto& record = loose.add<ObjectiveRecord>();
    host::GameObject& inner = world.scene().create_object("Inner", &loose);
    inner.add<ObjectiveRecord>();
    record.follow_up = &inner;
    host::CheckReport report;
    for (const auto& check : type->checks) check(record, report);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_NE(report[0].find("SurvivalLevelsManager"), std::string::npos);
    EXPECT_NE(report[1].find("isNextObjective"), std::string::npos);
}

}  // namespace

namespace {

// The flags are not exclusive, so their order decides: jeep before heli before under water, and on
// foot when none is set. All three set gives jeep; heli with under water gives heli.
TEST(ObjectiveRecord, ItsRoleIsTheFirstSetRoleFlag) {
    struct Case {
        bool jeep, heli, under_water;
        LevelRole role;
    };
    const Case cases[] = {
        {false, false, false, LevelRole::on_foot}, {true, false, false, LevelRole::jeep},
        {false, true, false, LevelRole::heli},     {false, false, true, LevelRole::under_water},
        {true, true, true, LevelRole::jeep},       {false, true, true, LevelRole::heli},
    };
    for (const Case& c : cases) {
        ObjectiveRecord record;
        record.route_jeep_level = c.jeep;
        record.helicopter_level = c.heli;
        record.under_water_level = c.under_water;
        EXPECT_EQ(record.role(), c.role) << c.jeep << c.heli << c.under_water;
    }
}

// The role is handed over when a record starts, not when the briefing opens. Level 0 has no
// record, which leaves the controller's role empty rather than on foot. The follow-up sets no role
// flag, so after the handover its on_foot must replace the heli of the record before it.
TEST(ObjectiveRecord, HandsItsRoleToTheControllerWhenItBecomesCurrentBeforeAnyDialogue) {
    PlayWorld play;
    play.load(0);
    EXPECT_EQ(play.scene.controller->level_role(), std::nullopt) << "no record, no role";

    ObjectiveRecord* follow_up = nullptr;
    play.load(4, [&](PlayScene& s) {
        auto& r = s.record(4);
        ask(r, Species::deer, 1);
        r.helicopter_level = true;
        // The extra activity holds the dialogue back; the role is handed over already.
        r.starts_with_activity = true;
        r.strip_seconds = 5;
        host::GameObject& next = s.tally_object->scene().create_object("OnFoot", s.tally_object);
        next.set_active(false);
        follow_up = &next.add<ObjectiveRecord>();
        follow_up->play_controller = s.controller;
        ask(*follow_up, Species::deer, 2);
        r.follow_up = &next;
    });
    PlayScene& s = play.scene;
    EXPECT_FALSE(s.dialogue->active_self());
    EXPECT_FALSE(s.tutorial_first->active_self());
    EXPECT_EQ(s.controller->level_role(), LevelRole::heli);

    play.kill("Gazelle");
    // The follow-up starts in this step; until then the controller still has the first record's
    // role.
    play.world.step();
    EXPECT_EQ(s.tally->current_record.get(), follow_up);
    EXPECT_EQ(s.controller->level_role(), LevelRole::on_foot);
}

}  // namespace
