// The play controller: the briefing, pause and leaving, and every ending with
// its message, its delay and the saved outcome.
#include "play/PlayController.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "play/play_scene.h"

namespace {

using test_play::PlayScene;
using test_play::PlayWorld;
constexpr double kFrame = PlayWorld::kFrame;

// The store lives on from one load to the next, so the tutorial flag saved at level 3 sends levels
// 2 and 4 straight to the dialogue. Level 7 uses a second flag, shared with level 20, and shows
// its own tutorial although the first was already seen.
TEST(Briefing, EachLevelGroupShowsItsTutorialOnceThenTheObjectiveDialogue) {
    PlayWorld play;
    play.load(3);
    PlayScene* s = &play.scene;
    EXPECT_TRUE(s->tutorial_first->active_self());
    EXPECT_FALSE(s->dialogue->active_self());
    EXPECT_EQ(play.prefs.get_int("tutorial_first"), 1);
    EXPECT_EQ(play.prefs.get_int("tutorial"), 0);

    s->controller->Toturial_Ok_Butten();
    EXPECT_FALSE(s->tutorial_first->active_self());
    EXPECT_FALSE(s->tutorial->active_self());
    EXPECT_TRUE(s->dialogue->active_self());
    EXPECT_TRUE(s->main_canvas->active_self());  // the tutorial's OK leaves the controls alone

    for (int level : {2, 4}) {
        play.load(level);
        s = &play.scene;
        EXPECT_FALSE(s->tutorial_first->active_self()) << level;
        EXPECT_TRUE(s->dialogue->active_self()) << level;
        // Opening the dialogue directly hides the controls, unlike reaching it through the
        // tutorial's OK button.
        EXPECT_FALSE(s->main_canvas->active_self()) << level;
    }

    play.load(7);
    EXPECT_TRUE(play.scene.tutorial->active_self());
    EXPECT_FALSE(play.scene.dialogue->active_self());
    EXPECT_EQ(play.prefs.get_int("tutorial"), 1);
    play.load(20);
    EXPECT_FALSE(play.scene.tutorial->active_self());
    EXPECT_TRUE(play.scene.dialogue->active_self());
}

// The level is read from the store and tested against both groups. Outside them the call logs its
// name and does nothing more: no panel is switched, the controls stay visible and neither tutorial
// flag is written.
TEST(Briefing, ALevelOutsideOneToTwentySwitchesNoPanelAndOnlyLogs) {
    for (int level : {0, 21}) {
        PlayWorld play;
        play.load(level);
        play.prefs.set_int("Level", level);
        host::LogCapture log;
        play.scene.controller->Tutorial_Or_Objective_Dialogue();
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Tutorial_Or_Objective_Dialogue"});
        EXPECT_FALSE(play.scene.dialogue->active_self());
        EXPECT_FALSE(play.scene.tutorial->active_self());
        EXPECT_FALSE(play.scene.tutorial_first->active_self());
        EXPECT_TRUE(play.scene.main_canvas->active_self());
        EXPECT_EQ(play.prefs.get_int("tutorial_first") + play.prefs.get_int("tutorial"), 0);
    }
}

TEST(Briefing, TheOkButtonBecomesUsableOnlyOnceTheObjectiveIsTypedOut) {
    PlayWorld play;
    // Marks the first tutorial as seen, so that loading level 2 opens the dialogue, and with it
    // the typing, at once.
    play.prefs.set_int("tutorial_first", 1);
    play.load(2, [](PlayScene& s) { s.record(2).message = "Hunt 2 Zebra"; });  // 12 units
    PlayScene& s = play.scene;
    // The dialogue shows during the first start pass, and the typer starts with it.
    ASSERT_TRUE(s.dialogue->active_self());
    EXPECT_EQ(s.objective_text->text, "H");
    // A click on a button that is not interactable is refused and returns false.
    EXPECT_FALSE(s.ok->click());
    // 12 units, 0.04 s each: the last shows at 0.44 s, the button comes 0.04 s
    // later, at the first frame from 0.48 s on (frame 31 of 1/64 s).
    play.run(28 * kFrame);
    EXPECT_EQ(s.objective_text->text, "Hunt 2 Zebr");
    play.run(2 * kFrame);
    EXPECT_EQ(s.objective_text->text, "Hunt 2 Zebra");
    EXPECT_FALSE(s.ok->interactable);
    EXPECT_TRUE(s.typing_sound->is_playing());
    play.run(kFrame);
    EXPECT_TRUE(s.ok->interactable);
    EXPECT_FALSE(s.typing_sound->is_playing());

    s.controller->EnableObjectiveOk_Btn(false);
    EXPECT_FALSE(s.ok->interactable);
}

// Both ways out are tried from a paused game. The time scale belongs to the world, not to the
// scene, so leaving without restoring it would carry the pause into the next scene.
TEST(Controls, PauseHoldsTheGameAndLeavingRestoresTheTimeScale) {
    PlayWorld play;
    play.load(1);
    PlayScene& s = play.scene;
    s.controller->PauseAction();
    EXPECT_EQ(play.world.time().time_scale, 0);
    EXPECT_TRUE(s.pause->active_self());
    s.controller->Resume();
    EXPECT_EQ(play.world.time().time_scale, 1);
    EXPECT_FALSE(s.pause->active_self());

    struct Case {
        void (*leave)(PlayController&);  // a plain function, as the endings' calls below
        const char* scene;
    };
    for (const Case& c : {Case{[](PlayController& gc) { gc.Refresh(); }, "GamePlay"},
                          Case{[](PlayController& gc) { gc.LoadHome(); }, "Home"}}) {
        play.load(1);
        play.scene.controller->PauseAction();
        c.leave(*play.scene.controller);
        // Checked before the step, so it is the leaving call itself that restores the scale, not
        // something in the scene loaded by the next step.
        EXPECT_EQ(play.world.time().time_scale, 1) << c.scene;
        play.world.step();
        EXPECT_EQ(play.scene_name(), c.scene);
    }
}

TEST(Controls, HideAllControlsHidesTheCanvasesAndTheCharactersEntry3) {
    PlayWorld play;
    // Shown first, so that finding it hidden afterwards is the work of the call.
    play.load(1, [](PlayScene& s) { s.character_objects[3]->set_active(true); });
    play.scene.controller->HideAllControls();
    EXPECT_FALSE(play.scene.main_canvas->active_self());
    EXPECT_FALSE(play.scene.general_canvas->active_self());
    EXPECT_FALSE(play.scene.character_objects[3]->active_self());
}

// A clip keeps its speed between plays, and the fade after an extra activity uses -2. FadeAnim
// therefore has to set the speed to 1 itself, or it would run backwards after such a use.
TEST(Controls, TheFadePlaysForwardsAtFullSpeedWhateverItWasLeftAt) {
    PlayWorld play;
    play.load(1, [](PlayScene& s) { s.fade->clip("fadeAnimation")->speed = -2; });
    PlayScene& s = play.scene;
    host::LogCapture log;
    s.controller->FadeAnim();
    EXPECT_TRUE(s.fade->object().active_self());
    EXPECT_FLOAT_EQ(s.fade->clip("fadeAnimation")->speed, 1);
    EXPECT_EQ(s.fade->history(), std::vector<std::string>{"play fadeAnimation"});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"fadeAnim"});
}

// The calls are plain functions, not member pointers: the sanitizer's type check misreads a
// call through a member pointer of one of the controller's bases that is not its first.
struct Ending {
    const char* name;
    void (*call)(PlayController&);
    // Counted from the call, not from the moment the message shows.
    double result_after;     // seconds until "LevelComplet" loads
    const char* outcome;     // "LevelEnd" then
    bool level_end_at_once;  // Level_End right after the call
    // A pointer to a PlayScene member rather than to a text, because the table is built before any
    // scene exists; it is applied to each loaded scene in turn.
    host::Text* PlayScene::*message_widget;
    const char* message;
    double message_after;  // seconds until the message shows
};

// Character_Death waits 4 s before showing the failure and loads the result 2 s after that, 6 s in
// all. LevelCompleted shows its message at 4 s and loads at 7 s. LevelFailedWater differs from the
// rest twice: it uses the other text, and it does not set Level_End.
const Ending kEndings[] = {
    {"LevelFailed", [](PlayController& gc) { gc.LevelFailed(); }, 2, "GameOver", true,
     &PlayScene::result_text, "You Failed the Mission!!!", 0},
    {"LevelFailedWater", [](PlayController& gc) { gc.LevelFailedWater(); }, 2, "GameOver", false,
     &PlayScene::missed_text, "You Missed the Target!!!", 0},
    {"TimesUp", [](PlayController& gc) { gc.TimesUp(); }, 2, "GameOver", true,
     &PlayScene::result_text, "Time's Up", 0},
    {"Character_Death", [](PlayController& gc) { gc.Character_Death(); }, 6, "GameOver", false,
     &PlayScene::result_text, "You Failed the Mission!!!", 4},
    {"LevelCompleted", [](PlayController& gc) { gc.LevelCompleted(); }, 7, "complete", true,
     &PlayScene::result_text, "Mission Completed!!!", 4},
};

TEST(Endings, EachShowsItsMessageThenSavesItsOutcomeAndLoadsTheResult) {
    for (const Ending& e : kEndings) {
        PlayWorld play;
        play.load(6);
        PlayScene& s = play.scene;
        e.call(*s.controller);
        EXPECT_EQ(play_events::Level_End, e.level_end_at_once) << e.name;
        // For the two delayed endings the text must still be empty right after the call; the
        // others have written it by then.
        if (e.message_after > 0) {
            EXPECT_EQ((s.*e.message_widget)->text, "") << e.name;
            play.run(e.message_after);
        }
        EXPECT_TRUE(s.fail->active_self()) << e.name;
        EXPECT_EQ((s.*e.message_widget)->text, e.message) << e.name;
        // At the moment of the message only completion has saved its outcome. The failures leave
        // the store empty until their result loads, so code reading it earlier gets an empty
        // string.
        EXPECT_EQ(play.level_end(),
                  e.message_after > 0 && e.outcome == std::string("complete") ? "complete" : "")
            << e.name;
        // Stops one frame before the result is due. For a death that is 6 - 4 s less one frame,
        // since 4 s have already been run.
        play.run(e.result_after - e.message_after - kFrame);
        EXPECT_EQ(play.scene_name(), "GamePlay") << e.name;
        play.run(kFrame);
        EXPECT_EQ(play.scene_name(), "LevelComplet") << e.name;
        EXPECT_EQ(play.level_end(), e.outcome) << e.name;
        // Read at the end because a death sets the flag late, after its call has returned; the
        // water failure leaves it false to the last.
        EXPECT_EQ(play_events::Level_End, std::string(e.name) != "LevelFailedWater") << e.name;
    }
}

// The endings hide different things, so each gets a fresh load, with the object in question shown
// beforehand where the test needs it. The water failure hides the controls and the minimap but
// keeps the general canvas, while time-up hides both canvases and the character's entry 3.
TEST(Endings, EachHidesWhatItSays) {
    PlayWorld play;
    play.load(6);
    PlayScene* s = &play.scene;
    s->controller->LevelFailedWater();
    EXPECT_FALSE(s->main_canvas->active_self());
    EXPECT_TRUE(s->general_canvas->active_self());

    play.load(6, [](PlayScene& scene) { scene.minimap->object().set_active(true); });
    s = &play.scene;
    s->controller->LevelFailedWater();
    EXPECT_FALSE(s->minimap->object().active_self());

    play.load(6, [](PlayScene& scene) { scene.character_objects[3]->set_active(true); });
    s = &play.scene;
    s->controller->TimesUp();
    EXPECT_FALSE(s->main_canvas->active_self());
    EXPECT_FALSE(s->general_canvas->active_self());
    EXPECT_FALSE(s->character_objects[3]->active_self());

    play.load(6);
    s = &play.scene;
    s->controller->Character_Death();
    EXPECT_TRUE(s->character_animator->take_trigger("die"));
    EXPECT_EQ(s->tally_sound->history(), std::vector<std::string>{"one-shot scream"});
    EXPECT_FALSE(s->main_canvas->active_self());
    // The failure panel belongs to the later part of a death, 4 s after the call.
    EXPECT_FALSE(s->fail->active_self());
}

// The scream is played through the tally's sound source, so it needs both a clip and a tally. With
// either one missing the death must carry on and still load the result after 6 s.
TEST(Endings, ADeathWithoutItsSoundOrTallyStillEnds) {
    PlayWorld play;
    play.load(6, [](PlayScene& s) { s.controller->deathSound = {}; });
    play.scene.controller->Character_Death();
    EXPECT_TRUE(play.scene.tally_sound->history().empty());
    play.load(6, [](PlayScene& s) { s.controller->All_Levels = nullptr; });
    play.scene.controller->Character_Death();
    play.run(6);
    EXPECT_EQ(play.scene_name(), "LevelComplet");
}

// Completion works in stages: the switch button goes at once, the controls, HUD and minimap at 2
// s, and the message and saved outcome come at 4 s. At the 2 s mark the panel is therefore still
// hidden and the store empty.
TEST(Endings, CompletionHidesThePlayScreensBeforeItsMessage) {
    PlayWorld play;
    play.load(6, [](PlayScene& s) {
        // These are shown first so that hiding them can be observed.
        for (auto* hud : s.hud) hud->set_active(true);
        s.minimap->object().set_active(true);
        s.switch_button->set_active(true);
    });
    PlayScene& s = play.scene;
    s.controller->LevelCompleted();
    EXPECT_FALSE(s.switch_button->active_self());
    EXPECT_FALSE(s.switch_image->enabled());
    EXPECT_FALSE(s.controller->switch_button()->enabled());
    play.run(2 - kFrame);
    EXPECT_TRUE(s.main_canvas->active_self());
    play.run(kFrame);
    EXPECT_FALSE(s.main_canvas->active_self());
    EXPECT_FALSE(s.hud[0]->active_self());
    EXPECT_FALSE(s.hud[1]->active_self());
    EXPECT_FALSE(s.minimap->object().active_self());
    EXPECT_FALSE(s.fail->active_self());
    EXPECT_EQ(play.level_end(), "");
}

// Ending delays count scaled time: 1 s before the pause and 1 s after it make up the 2 s, and the
// 30 s in between add nothing.
TEST(Endings, APauseHoldsTheDelayOfAnEnding) {
    PlayWorld play;
    play.load(6);
    play.scene.controller->LevelFailed();
    play.run(1);
    play.scene.controller->PauseAction();
    play.run(30);
    EXPECT_EQ(play.scene_name(), "GamePlay");
    play.scene.controller->Resume();
    play.run(1 - kFrame);
    EXPECT_EQ(play.scene_name(), "GamePlay");
    play.run(kFrame);
    EXPECT_EQ(play.scene_name(), "LevelComplet");
}

// An ending does not cancel one already running. Completion would load at 7 s, but the failure
// started at 1 s loads at 3 s, before "complete" is written at 4 s.
TEST(Endings, NoLatchTheFirstRoutineToLoadTheResultDecides) {
    PlayWorld play;
    play.load(6);
    play.scene.controller->LevelCompleted();
    play.run(1);
    play.scene.controller->LevelFailed();
    play.run(2 - kFrame);
    EXPECT_EQ(play.scene_name(), "GamePlay");
    play.run(kFrame);
    EXPECT_EQ(play.scene_name(), "LevelComplet");
    EXPECT_EQ(play.level_end(), "GameOver");
    play.run(10);  // the completion routine died with its scene
    EXPECT_EQ(play.level_end(), "GameOver");
}

// Both routines write the same key, so the later write wins: the failure saves "GameOver" as it
// loads at 5 s, replacing the "complete" saved at 4 s.
TEST(Endings, TheLastOutcomeWrittenBeforeTheLoadStands) {
    // Completion writes "complete" at 4 s; a failure started at 3 s loads at 5 s.
    PlayWorld play;
    play.load(6);
    play.scene.controller->LevelCompleted();
    play.run(3);
    play.scene.controller->LevelFailedWater();
    play.run(1);
    EXPECT_EQ(play.level_end(), "complete");
    play.run(1);
    EXPECT_EQ(play.scene_name(), "LevelComplet");
    EXPECT_EQ(play.level_end(), "GameOver");
}

// Each call schedules a delay of its own, seen as one more pending entry. The first ends at 0.5 +
// 1.5 = 2 s and loads the scene; the second would have been due at 2.5 s.
TEST(Endings, TwoFailuresRunTwoDelaysAndTheFirstLoads) {
    PlayWorld play;
    play.load(6);
    play.scene.controller->LevelFailed();
    const std::size_t one = play.world.scheduler().pending();
    play.run(0.5);
    play.scene.controller->LevelFailed();
    EXPECT_EQ(play.world.scheduler().pending(), one + 1);
    play.run(1.5);
    EXPECT_EQ(play.scene_name(), "LevelComplet");
}

// Refresh loads the scene anew, but the flag is global and stays true. Code that reads it during a
// replay must not take it to mean that the current play has ended.
TEST(Endings, LevelEndIsNeverClearedByANewPlay) {
    PlayWorld play;
    play.load(6);
    EXPECT_FALSE(play_events::Level_End);
    play.scene.controller->TimesUp();
    play.scene.controller->Refresh();
    play.world.step();
    EXPECT_EQ(play.scene_name(), "GamePlay");
    EXPECT_TRUE(play_events::Level_End);
}

// The message borrows the objective dialogue, hiding its child 1 for the purpose, and closes it by
// itself after 3 s without a button.
TEST(Endings, TheNextObjectiveMessageShowsForThreeSeconds) {
    PlayWorld play;
    play.load(6);
    PlayScene& s = play.scene;
    s.controller->NextObjective_Message_Display();
    EXPECT_TRUE(s.dialogue->active_self());
    EXPECT_FALSE(s.dialogue->child(1).active_self());
    EXPECT_EQ(s.next_objective_text->text, "-> Drive Ambulance To Hospital!!!");
    play.run(3 - kFrame);
    EXPECT_TRUE(s.dialogue->active_self());
    play.run(kFrame);
    EXPECT_FALSE(s.dialogue->active_self());
}

TEST(SceneData, TheControllersChecksNameTheMissingPieces) {
    PlayWorld play;
    play.load(1);
    PlayScene& s = play.scene;
    const host::ComponentType* type = host::Registry::instance().find("GameController");
    // Runs the checks afresh on each call, so the same controller can be tested before and after
    // it is spoiled.
    auto report = [&] {
        host::CheckReport r;
        for (const auto& check : type->checks) check(*s.controller, r);
        return r;
    };
    // The untouched scene must pass, which ties the two reports below to the two changes made
    // next.
    EXPECT_TRUE(report().empty());
    // Taking the result text out leaves the panel with children 0 and 1, so there is no child 2 to
    // hold the messages and the report counts 2 children.
    s.result_text->object().set_parent(nullptr);
    s.ok->interactable = true;
    const host::CheckReport r = report();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0],
              "FailDialogue needs a Text on its child 2 (the failure, time-up and completion "
              "message); it has 2 children");
    EXPECT_NE(r[1].find("ObjectiveDialogue_Ok_Btn must start non-interactable"), std::string::npos);
}

}  // namespace
