// The second health component: the scaled bar stepped by level, the slider
// bar with its one-time report, and the delayed failure.
#include "player/PlayerVitality.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/kits/fps_player.h"
#include "player/KitHealthBar.h"
#include "support/play_controller_probe.h"
#include "support/play_world.h"

namespace {

// Wears down a player's health in two ways and follows what a death sets off. DecreaseHealth
// shrinks a scaled bar by a step chosen from the saved level, and DecreaseHealth_by_WildAnimals
// lowers a slider. Both report LevelFailed as soon as their bar runs out, whereas PlayerDie waits
// before reporting. The objects are linked in the constructor and stepped once, so each test
// starts with a full bar, and time passes after that only where run_for is called.
class PlayerHealthTest : public test_support::PlayWorld {
protected:
    PlayerHealthTest() {
        auto& manager = make("LevelManager");
        controller = &manager.add<test_support::PlayControllerProbe>();
        player = &make("FPS Player");
        kit = &player->add<host::fps::Player>();
        health = &player->add<PlayerVitality>();
        bar = &make("HealthBar");
        weapons = &make("Weapons", player);
        slider = &make("Slider").add<host::Slider>();
        slider->set_value(1);
        health->PlayerHealthBar = bar;
        health->FPS_Weapons = weapons;
        health->LevelManager = &manager;
        health->slider_ = slider;
        world.step();
    }

    test_support::PlayControllerProbe* controller;
    host::GameObject* player;
    host::fps::Player* kit;
    PlayerVitality* health;
    host::GameObject* bar;
    host::GameObject* weapons;
    host::Slider* slider;
};

TEST_F(PlayerHealthTest, TheScaledBarEmptiesOnTheCallGivenByTheLevelInSinglePrecision) {
    struct Case {
        int level;
        int fatal_call;  // 0: never
    };
    for (const Case& c : {Case{1, 5}, Case{2, 5}, Case{5, 5}, Case{3, 3}, Case{4, 3}, Case{6, 9},
                          Case{7, 9}, Case{8, 7}, Case{10, 7}, Case{12, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.level);
        prefs.set_int("Level", c.level);
        // The bar and the counter are reset for each level. No frame runs in this loop, so the
        // delayed switch-off from one death cannot disturb the next level.
        bar->transform().set_local_scale({1, 1, 1});
        controller->level_failed = 0;
        for (int call = 1; call <= 12; ++call) {
            // A new capture for each call ties the log line to that call; one shared capture would
            // report the death again on all later calls.
            host::LogCapture log;
            health->DecreaseHealth();
            const bool died = log.contains("playerDie");
            EXPECT_EQ(died, call == c.fatal_call) << "call " << call;
            if (died) {
                EXPECT_EQ(controller->level_failed, 1);
            }
        }
        // Twelve calls go well past the fatal one, so this also shows that a finished bar does not
        // report a second failure.
        EXPECT_EQ(controller->level_failed, c.fatal_call ? 1 : 0);
        if (c.fatal_call == 0) {
            EXPECT_FLOAT_EQ(bar->transform().local_scale().x, 1);
        }
    }
}

TEST_F(PlayerHealthTest, LevelEightEndsBelowZeroAndFurtherCallsLeaveTheBar) {
    prefs.set_int("Level", 8);
    for (int call = 0; call < 7; ++call) health->DecreaseHealth();
    const float end = bar->transform().local_scale().x;
    // Equal steps of 0.15 fit this: six calls leave 0.1 and the seventh goes to -0.05. The scale
    // is not clamped at 0, and the next call leaves it exactly as it is.
    EXPECT_NEAR(end, -0.05f, 1e-5f);
    health->DecreaseHealth();
    EXPECT_EQ(bar->transform().local_scale().x, end);
    EXPECT_FALSE(weapons->active_self());
}

TEST_F(PlayerHealthTest, AScaledBarDeathSwitchesThePlayerOffTwoSecondsLater) {
    prefs.set_int("Level", 3);
    for (int call = 0; call < 3; ++call) health->DecreaseHealth();
    // Checking at 1.9 and again at 2.1 seconds encloses the two-second delay without depending on
    // an exact frame.
    run_for(1.9);
    EXPECT_TRUE(player->active_self());
    run_for(0.2);
    EXPECT_FALSE(player->active_self());
}

TEST_F(PlayerHealthTest, TheSliderBarReportsDeathOnceAndKeepsDropping) {
    health->DecreaseHealth_by_WildAnimals(0.5f);
    EXPECT_EQ(controller->level_failed, 0);
    {
        host::LogCapture log;
        // The slider goes from 0.5 to about 0.1, and that already counts as death, so the limit
        // lies above zero.
        health->DecreaseHealth_by_WildAnimals(0.4f);
        EXPECT_TRUE(log.contains("playerDie"));
    }
    EXPECT_EQ(controller->level_failed, 1);
    EXPECT_TRUE(kit->dead()) << "the kit player on this object got \"Die\"";
    // One_Time_Sound starts true and is cleared by the report. While it is false, further bites
    // lower the slider without a log line or another LevelFailed.
    EXPECT_FALSE(health->One_Time_Sound);
    EXPECT_FALSE(weapons->active_self());

    slider->set_value(0.1f);
    host::LogCapture log;
    health->DecreaseHealth_by_WildAnimals(0.05f);
    EXPECT_FLOAT_EQ(slider->value(), 0.05f);
    EXPECT_FALSE(log.contains("playerDie"));
    EXPECT_EQ(controller->level_failed, 1);
}

TEST_F(PlayerHealthTest, TheSliderBarDeathReachesTheControllerTwiceThroughTheKit) {
    // With the play scene's health bar on the controller's object, the kit's
    // death handling (started by "Die") also ends in LevelFailed.
    auto& manager = *health->LevelManager;
    // The bar shares the controller's object because that is where it looks for it, and the step
    // below must run before the bite so that it has done so.
    auto& scene_bar = manager.add<KitHealthBar>();
    scene_bar.Hslider = &make("Hslider").add<host::Slider>();
    scene_bar.PickUpBtn_ = &make("PickUp");
    scene_bar.fps_ = kit;
    scene_bar.Red_bg = &make("Red").add<host::ClipPlayer>();
    // This link carries the kit's death on to the controller. Without it, as in the test above,
    // the same kind of death is counted once.
    kit->health = &scene_bar;
    world.step();
    health->DecreaseHealth_by_WildAnimals(1);
    EXPECT_EQ(controller->level_failed, 2);
}

TEST_F(PlayerHealthTest, WithoutASliderTheSliderOperationsDoNothing) {
    health->slider_.reset();
    health->DecreaseHealth_by_WildAnimals(5);
    // Setting 0 would be a death if a slider were there. With none, both calls return early and
    // the one-time flag is not used up.
    health->DecreaseHealthNEw(0);
    EXPECT_TRUE(health->One_Time_Sound);
    EXPECT_EQ(controller->level_failed, 0);
}

TEST_F(PlayerHealthTest, DecreaseHealthNEwSetsTheSliderWithoutADeathTest) {
    // The value is assigned, not subtracted. It lies below the level at which a bite would report
    // death, yet nothing is reported, because this method does no such test.
    health->DecreaseHealthNEw(0.05f);
    EXPECT_FLOAT_EQ(slider->value(), 0.05f);
    EXPECT_EQ(controller->level_failed, 0);
    EXPECT_TRUE(health->One_Time_Sound);
}

TEST_F(PlayerHealthTest, PlayerDieFailsAfterOnePointThreeSecondsAndSwitchesOffAtTwo) {
    health->PlayerDie();
    EXPECT_FALSE(weapons->active_self());
    // The checks at 1.25 and 1.35 seconds enclose the report at 1.3, and the last one, at 2.05,
    // comes just after the player is switched off. The weapons go off at once, inside the call.
    run_for(1.25);
    EXPECT_EQ(controller->level_failed, 0);
    run_for(0.1);
    EXPECT_EQ(controller->level_failed, 1);
    EXPECT_TRUE(player->active_self());
    run_for(0.7);
    EXPECT_FALSE(player->active_self());
    EXPECT_EQ(controller->level_failed, 1);
}

}  // namespace
