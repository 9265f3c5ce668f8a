// The designer rule that the menus' click sounds have a main camera to play on.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/LevelGrid.h"
#include "frontend/WeaponScreen.h"
#include "host/audio/audio.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "support/scene_rules.h"

namespace {

// Checks the scene rule that a screen with a click sound needs an active, tagged main camera
// carrying a sound source. Each case builds a small scene through a callback, and problems() runs
// the scene rules over it and returns their messages. The world and its preferences are new for
// each call, so no case sees another's objects.
std::vector<std::string> problems(const std::function<void(host::Scene&)>& build) {
    host::World world;
    host::MemoryPrefs prefs;
    world.set_prefs(&prefs);
    host::Scene scene(world, "Menu");
    build(scene);
    // Every scene of the flow is there, so only this rule can object.
    return test_support::scene_rule_problems(
        scene, std::filesystem::path(HUNT_TEST_DIR) / "fixtures" / "frontend", "Menu.json");
}

// Makes a tagged camera whose sound source and active flag can each be left out, so a case can
// break one condition while the others hold.
host::GameObject& camera(host::Scene& scene, bool sound, bool active = true) {
    host::GameObject& o = scene.create_object("Main Camera");
    o.set_tag("MainCamera");
    o.add<host::Camera>();
    if (sound) o.add<host::SoundSource>();
    o.set_active(active);
    return o;
}

TEST(MainCameraRules, ClickSoundsNeedAMainCameraWithASoundSource) {
    // The messages name the object's path and the component's scene-file name, which differs from
    // the C++ class: LevelGrid appears as MissionSelection, WeaponScreen as CarSelectionScript.
    const std::string grid =
        "Menu.json: /Grid: MissionSelection: plays its click sound on the main camera, but no "
        "active object tagged \"MainCamera\" carries a Camera and a SoundSource";
    const std::string weapons =
        "Menu.json: /Selector: CarSelectionScript: plays its click sound on the main camera, but "
        "no active object tagged \"MainCamera\" carries a Camera and a SoundSource";
    struct Case {
        const char* what;
        std::function<void(host::Scene&)> build;
        std::vector<std::string> expected;
    };
    // The three failing cases lack the whole camera, its sound source or its active state. The
    // last scene has no camera either, but nothing in it clicks, so nothing is reported.
    const Case cases[] = {
        {"a grid with a sounding camera",
         [](host::Scene& s) {
             camera(s, true);
             s.create_object("Grid").add<LevelGrid>();
         },
         {}},
        {"a grid without a camera",
         [](host::Scene& s) { s.create_object("Grid").add<LevelGrid>(); },
         {grid}},
        {"a camera without a sound source",
         [](host::Scene& s) {
             camera(s, false);
             s.create_object("Grid").add<LevelGrid>();
         },
         {grid}},
        {"an inactive camera",
         [](host::Scene& s) {
             camera(s, true, false);
             s.create_object("Selector").add<WeaponScreen>();
         },
         {weapons}},
        {"no screen that clicks", [](host::Scene& s) { s.create_object("Title"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list is compared, so an unexpected extra problem fails the case too.
        EXPECT_EQ(problems(c.build), c.expected);
    }
}

}  // namespace
