// Buttons found by what they do.

#include "app/autopilot/ui_buttons.h"

#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "support/temp_dir.h"

namespace {

// Two buttons call HomeScreen's play operation: one not interactable, one under a panel.
const char* const kScene = R"J({"objects": [
  {"name": "Menu", "components": [{"type": "MainMenu_", "fields": {"loading_": "/Loading"}}]},
  {"name": "Loading", "active": false},
  {"name": "Dead", "components": [{"type": "Button", "fields": {"interactable": false,
    "on_click": [{"target": "/Menu", "op": "PlayButton_OnClickListener"}]}}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Button", "fields": {
    "on_click": [{"target": "/Menu", "op": "PlayButton_OnClickListener"}]}}]},
  {"name": "Panel", "children": [
    {"name": "Play", "components": [{"type": "Button", "fields": {
      "on_press": [{"target": "/Menu", "op": "MoreButton_OnClickListener"}],
      "on_release": [{"target": "/Menu", "op": "PlayButton_OnClickListener"}]}}]}]},
  {"name": "Other", "components": [{"type": "Button", "fields": {
    "on_click": [{"target": "/Menu", "op": "SendFeedbackMail"}]}}]}
]})J";

// SetUp writes kScene to a temporary folder and loads it from there, so each test starts from a
// fresh copy of the scene and can switch objects and buttons freely.
class UiButtons : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::write_file(dir / "Menu.json", kScene);
        world.set_prefs(&prefs);
        host::SceneFiles(dir.path()).install(world);
        // The scene name is the file name without ".json". A fatal failure here keeps the test
        // body from running on a world with no scene.
        ASSERT_TRUE(world.load_scene_now("Menu"));
    }
    test_support::TempDir dir;
    host::World world;
    host::MemoryPrefs prefs;
};

TEST_F(UiButtons, TheFirstUsableButtonThatCallsTheOperation) {
    const host::Scene& scene = world.scene();

    // "Dead" and "Hidden" come earlier and name the same operation, but one is not interactable
    // and the other is inactive. "Play" is found through its on_release list, not on_click.
    host::Button* play = app::usable_button(scene, "PlayButton_OnClickListener");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->object().name(), "Play");
    EXPECT_TRUE(app::calls(*play, "MoreButton_OnClickListener"));
    EXPECT_FALSE(app::calls(*play, "SendFeedbackMail"));

    // Under a root only.
    EXPECT_EQ(app::usable_button(scene, "SendFeedbackMail", scene.find("Panel")), nullptr);
    // The search includes the root itself: "Other" carries the button and has no children.
    EXPECT_NE(app::usable_button(scene, "SendFeedbackMail", scene.find("Other")), nullptr);
    EXPECT_EQ(app::usable_button(scene, "Nothing"), nullptr);

    // "Play" keeps its own active flag but goes out of use with its parent, which leaves no usable
    // button for the operation.
    scene.find("Panel")->set_active(false);
    EXPECT_EQ(app::usable_button(scene, "PlayButton_OnClickListener"), nullptr);
    EXPECT_FALSE(app::click(scene, "PlayButton_OnClickListener"));
    scene.find_including_inactive("Hidden")->set_active(true);
    EXPECT_TRUE(app::click(scene, "PlayButton_OnClickListener"));
}

TEST_F(UiButtons, APacedClickWaitsItsGapAfterAClickNotAfterAMiss) {
    const host::Scene& scene = world.scene();
    host::Button& other = *scene.find("Other")->get<host::Button>();
    // With a gap of 10, the click at 2 blocks 11 (9 later) and allows 12 (exactly 10 later). The
    // miss at 1 started no gap, or 2 would be refused.
    app::ClickPacer clicks(10);

    EXPECT_FALSE(clicks.click(1, scene, "Nothing"));
    EXPECT_TRUE(clicks.click(2, scene, "SendFeedbackMail"));
    EXPECT_FALSE(clicks.click(11, scene, "SendFeedbackMail"));
    EXPECT_FALSE(clicks.click(11, other));
    EXPECT_TRUE(clicks.click(12, other));

    // A button that ignores the click does not start the gap.
    other.interactable = false;
    // 30 is well past the gap from 12, so the refusal comes from the button itself.
    EXPECT_FALSE(clicks.click(30, other));
    other.interactable = true;
    EXPECT_TRUE(clicks.click(31, other));

    // Without the reset, 32 would fall inside the gap begun at 31.
    clicks.reset();
    EXPECT_TRUE(clicks.click(32, scene, "SendFeedbackMail"));
}

}  // namespace
