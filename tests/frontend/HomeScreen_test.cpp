// The main menu.
#include "frontend/HomeScreen.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

// Opens the main menu with a hidden loading overlay, runs its start and then presses its buttons
// directly. A scene change asked for by a button takes effect in the next step, so the tests step
// the world before reading the scene name.
struct Menu : support::Screen {
    Menu() {
        open("Home", [this](host::Scene& s) {
            overlay = &hidden(s, "Loading");
            menu = &s.create_object("Menu").add<HomeScreen>();
            menu->loading_ = overlay;
        });
        world.step();
    }
    host::GameObject* overlay = nullptr;
    HomeScreen* menu = nullptr;
};

TEST(HomeScreen, RunsAtNormalSpeedWhateverSceneCameBefore) {
    support::Screen screen;
    screen.world.set_time_scale(0);
    screen.open("Home", [](host::Scene& s) { s.create_object("Menu").add<HomeScreen>(); });
    // Read before the first step, so the speed must be restored while the scene opens, not in a
    // later frame.
    EXPECT_FLOAT_EQ(screen.world.time().time_scale, 1);
}

TEST(HomeScreen, PlayShowsTheOverlayAndLoadsTheLevelGrid) {
    Menu menu;
    menu.menu->PlayButton_OnClickListener();
    EXPECT_TRUE(menu.overlay->active_self());
    menu.world.step();
    EXPECT_EQ(menu.scene(), "LevelSelection2");
}

TEST(HomeScreen, MoreAndFeedbackLeaveEverythingAsItIs) {
    Menu menu;
    const int saves = menu.prefs.saves;
    menu.menu->MoreButton_OnClickListener();
    menu.menu->SendFeedbackMail();
    menu.world.step();
    EXPECT_EQ(menu.scene(), "Home");
    EXPECT_FALSE(menu.overlay->active_self());
    // An unchanged save count rules out a flush, and has_pending rules out a value written but not
    // yet saved.
    EXPECT_EQ(menu.prefs.saves, saves);
    EXPECT_FALSE(menu.prefs.has_pending());
}

}  // namespace
