// The level grid.
#include "frontend/LevelGrid.h"

#include <gtest/gtest.h>

#include "host/core/reflect.h"
#include "host/ui/ui.h"
#include "support/screen_fixture.h"

namespace {

// Builds a full grid of level buttons, each with a lock overlay as its first child, and checks
// which locks clear and what a press does. The unlock count goes into the store before the scene
// opens, because the grid reads it at its start. A press on an unlocked level stores the choice,
// shows the loading overlay and changes the scene after a delay; the back buttons change it in the
// next step.
struct Grid : support::Screen {
    // `unlocked` is stored before the grid starts; -1 leaves the store fresh.
    explicit Grid(int unlocked = -1) {
        if (unlocked >= 0) prefs.set_int("unlocking_no_pref", unlocked);
        open("LevelSelection2", [this](host::Scene& s) {
            camera = &main_camera(s);
            overlay = &hidden(s, "Loading");
            grid = &s.create_object("Grid").add<LevelGrid>();
            grid->clickSound = "click";
            grid->loadingImage = overlay;
            for (int level = 1; level <= LevelGrid::kLevels; ++level) {
                host::GameObject& button = s.create_object("Level " + std::to_string(level));
                s.create_object("Lock", &button);
                grid->Buttons.emplace_back(button);
            }
        });
        world.step();
    }
    // Levels count from 1 and Buttons from 0. An active overlay means locked.
    bool locked(int level) const { return grid->Buttons[level - 1]->child(0).active_self(); }

    host::SoundSource* camera = nullptr;
    host::GameObject* overlay = nullptr;
    LevelGrid* grid = nullptr;
};

// The default of 1 is written to the store but not flushed, so the durable copy still reads 0.
TEST(LevelGrid, AFreshInstallUnlocksOnlyLevelOneWithoutFlushing) {
    Grid grid;
    EXPECT_EQ(grid.prefs.get_int("unlocking_no_pref"), 1);
    EXPECT_EQ(grid.prefs.durable.get_int("unlocking_no_pref"), 0);
    EXPECT_EQ(grid.grid->unlocking_no, 1);
    EXPECT_FALSE(grid.locked(1));
    for (int level = 2; level <= 20; ++level) EXPECT_TRUE(grid.locked(level)) << level;

    host::LogCapture log;
    grid.grid->myBtnUpFunctions(2);
    // One second is twice the delay of a real choice, so a load wrongly started by the locked
    // button would show here.
    grid.run(1);
    EXPECT_EQ(grid.scene(), "LevelSelection2");
    EXPECT_EQ(grid.prefs.get_int("Level"), 0);
    EXPECT_FALSE(grid.overlay->active_self());
    EXPECT_TRUE(host::sound_journal().played.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(LevelGrid, EveryOverlayUpToTheHighestUnlockedLevelIsCleared) {
    // 25 lies beyond the last level: all 20 overlays clear and the start does not run past the end
    // of the list.
    for (int unlocked : {1, 7, 20, 25}) {
        Grid grid(unlocked);
        for (int level = 1; level <= 20; ++level) {
            EXPECT_EQ(grid.locked(level), level > unlocked) << unlocked << " " << level;
        }
    }
}

TEST(LevelGrid, OnlyAnUnlockedLevelIsChosen) {
    struct Case {
        int unlocked, pressed;
        bool chosen;
    };
    // A level can be chosen when it is not above the unlocked count. The pairs 5/5 and 5/6, and
    // 19/20 and 20/20, sit on either side of that limit.
    const Case cases[] = {{1, 1, true},  {1, 2, false}, {5, 3, true},   {5, 5, true},
                          {5, 6, false}, {20, 1, true}, {20, 20, true}, {19, 20, false}};
    for (const Case& c : cases) {
        Grid grid(c.unlocked);
        grid.grid->myBtnUpFunctions(c.pressed);
        grid.run(1);
        EXPECT_EQ(grid.scene(), c.chosen ? "CarChooseScene" : "LevelSelection2")
            << c.unlocked << " " << c.pressed;
        EXPECT_EQ(grid.prefs.get_int("Level"), c.chosen ? c.pressed : 0);
    }
}

TEST(LevelGrid, AChoiceIsFlushedAtOnceAndTheWeaponChoiceFollowsHalfASecondLater) {
    Grid grid(20);
    host::LogCapture log;
    grid.grid->myBtnUpFunctions(7);

    // Read before any step: the level is durable at the press, not when the next scene loads.
    EXPECT_EQ(grid.prefs.durable.get_int("Level"), 7);
    EXPECT_TRUE(grid.overlay->active_self());
    EXPECT_EQ(host::sound_journal().played, std::vector<std::string>{"click"});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ffffff", "Button---Level_No.7"}));

    // The delay is 32 frames of 1/64 s. After 31 the old scene must still be there.
    grid.world.step_frames(31);  // 0.484 s
    EXPECT_EQ(grid.scene(), "LevelSelection2");
    grid.world.step();  // 0.5 s
    EXPECT_EQ(grid.scene(), "CarChooseScene");
}

TEST(LevelGrid, TheBackButtonsLeaveForTheirScenes) {
    Grid back;
    back.grid->BackButton_OnClickListener();
    EXPECT_TRUE(back.overlay->active_self());
    back.world.step();
    EXPECT_EQ(back.scene(), "MAinMenu");

    Grid weapons;
    weapons.grid->Back_Butten();
    weapons.world.step();
    EXPECT_EQ(weapons.scene(), "CarChooseScene");
}

TEST(LevelGrid, TheSceneCheckWantsOverlaysAndEachButtonBoundToItsOwnLevel) {
    Grid grid;
    // The grid's operations are registered under the name "MissionSelection", not under the class
    // name, so the lookup has to use that name.
    const auto* op = host::Registry::instance().find("MissionSelection")->op("myBtnUpFunctions");
    // Binds the button at a zero-based index to a level counted from 1; a correct pair has level
    // equal to index + 1.
    auto bind = [&](int index, int level) {
        auto& button = grid.grid->Buttons[index]->add<host::Button>();
        button.on_click.push_back({host::Ref<host::Component>(grid.grid), op, host::Arg(level)});
    };
    bind(0, 1);
    bind(1, 2);
    // The other 18 buttons have no binding at all, and the check accepts that.
    EXPECT_TRUE(support::check(*grid.grid).empty());

    // Index 2 belongs to level 3, so 21 is reported as a wrong binding. The bare button added next
    // has no child and gives the second problem.
    bind(2, 21);
    host::GameObject& bare = grid.world.scene().create_object("Level 21");
    grid.grid->Buttons.emplace_back(bare);
    const host::CheckReport report = support::check(*grid.grid);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_NE(report[0].find("Buttons[2]"), std::string::npos) << report[0];
    EXPECT_NE(report[0].find("own level 3"), std::string::npos) << report[0];
    EXPECT_NE(report[1].find("lock overlay"), std::string::npos) << report[1];
}

// Level 20 is unlocked but the list has three entries: one without a child, one complete and one
// empty reference. The start must pass over the first and third and stop at the end of the list,
// yet still clear the lock on the second.
TEST(LevelGrid, AShortGridOrAButtonWithoutOverlayIsSkippedAtStart) {
    support::Screen screen;
    screen.prefs.set_int("unlocking_no_pref", 20);
    LevelGrid* grid = nullptr;
    screen.open("LevelSelection2", [&](host::Scene& s) {
        grid = &s.create_object("Grid").add<LevelGrid>();
        grid->Buttons.emplace_back(s.create_object("Level 1"));
        host::GameObject& second = s.create_object("Level 2");
        s.create_object("Lock", &second);
        grid->Buttons.emplace_back(second);
        grid->Buttons.emplace_back();
    });
    screen.world.step();
    EXPECT_FALSE(grid->Buttons[1]->child(0).active_self());
}

}  // namespace
