// The scene-flow designer rule: every scene a screen loads by name must have
// a file beside it, reported at the component that would load it.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/BootScreen.h"
#include "frontend/HomeScreen.h"
#include "frontend/LevelGrid.h"
#include "frontend/ResultScreen.h"
#include "frontend/SidearmScreen.h"
#include "frontend/WeaponScreen.h"
#include "host/audio/audio.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "play/PlayController.h"
#include "support/scene_rules.h"
#include "support/temp_dir.h"

namespace {

// Checks that a screen is reported when a scene it loads by name has no file. The test fills a
// temporary folder with a file for each name in kFlow, takes away one file at a time and compares
// the message that problems() returns. kFlow has to hold each scene that the listed components
// load, or the check with the full folder would already fail.
const char* const kFlow[] = {"Home",     "LevelSelection2", "CarChooseScene",
                             "GamePlay", "LevelComplet",    "MAinMenu",
                             "Levels",   "FreeMode",        "SceneChooseScreen"};

// Pairs a component's scene-file name, as it appears in messages, with a callback that adds its
// C++ class and the scenes whose absence it must report.
struct Case {
    const char* component;
    std::function<void(host::GameObject&)> add;
    std::vector<std::string> loads;
};

// Builds a new world holding one camera and one object with the component under test. That object
// is named "Screen", which gives the path /Screen in the expected message.
std::vector<std::string> problems(const Case& c, const std::filesystem::path& folder) {
    host::World world;
    host::MemoryPrefs prefs;
    world.set_prefs(&prefs);
    host::Scene scene(world, "Screen");
    // The menus' click sounds have their camera, so only the scene flow can object.
    host::GameObject& camera = scene.create_object("Main Camera");
    camera.set_tag("MainCamera");
    camera.add<host::Camera>();
    camera.add<host::SoundSource>();
    c.add(scene.create_object("Screen"));
    return test_support::scene_rule_problems(scene, folder, "Screen.json");
}

TEST(SceneFlowRules, EachScreenNeedsTheScenesItLoads) {
    const Case cases[] = {
        {"Loading", [](host::GameObject& o) { o.add<BootScreen>(); }, {"Home"}},
        {"MainMenu_", [](host::GameObject& o) { o.add<HomeScreen>(); }, {"LevelSelection2"}},
        {"MissionSelection",
         [](host::GameObject& o) { o.add<LevelGrid>(); },
         {"CarChooseScene", "MAinMenu"}},
        {"CarSelectionScript",
         [](host::GameObject& o) { o.add<WeaponScreen>(); },
         {"GamePlay", "Levels", "Home"}},
        {"CarSelectionScript1",
         [](host::GameObject& o) { o.add<SidearmScreen>(); },
         {"LevelSelection2", "FreeMode", "SceneChooseScreen"}},
        {"LevelCompleteScript",
         [](host::GameObject& o) { o.add<ResultScreen>(); },
         {"Home", "GamePlay", "LevelSelection2"}},
        {"GameController",
         [](host::GameObject& o) { o.add<PlayController>(); },
         {"GamePlay", "Home", "LevelComplet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Each component gets its own folder, removed at the end of the pass, so files never carry
        // over from one component to the next.
        test_support::TempDir everything;
        for (const char* scene : kFlow)
            test_support::write_file(everything.path() / (std::string(scene) + ".json"), "{}");
        // The full folder must give no problems at all; otherwise a later message could not be put
        // down to the file just removed.
        EXPECT_EQ(problems(c, everything.path()), std::vector<std::string>{});

        for (const std::string& missing : c.loads) {
            SCOPED_TRACE(missing);
            std::filesystem::remove(everything.path() / (missing + ".json"));
            const std::vector<std::string> found = problems(c, everything.path());
            // Exactly one problem is allowed, even for a component that loads several scenes: the
            // files of the others are still there.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], "Screen.json: /Screen: " + std::string(c.component) +
                                    ": loads the scene \"" + missing + "\", which has no file in " +
                                    host::shown_path(everything.path()));
            // The file is put back before the next name is tried. Without this the second pass
            // would report two missing scenes and fail the count of one.
            test_support::write_file(everything.path() / (missing + ".json"), "{}");
        }
    }
}

}  // namespace
