// The scene-flow designer rule: every scene a screen loads by name must have
// a file beside it, reported at the component that would load it.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/CarSelectionScript.h"
#include "frontend/CarSelectionScript1.h"
#include "frontend/LevelCompleteScript.h"
#include "frontend/Loading.h"
#include "frontend/MainMenu_.h"
#include "frontend/MissionSelection.h"
#include "host/audio/audio.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "play/GameController.h"
#include "support/scene_rules.h"
#include "support/temp_dir.h"

namespace {

// The union of every `loads` list in the cases below. A scene name added to a case must be added
// here too, or the check with all files present reports it as missing.
const char* const kFlow[] = {"Home",     "LevelSelection2", "CarChooseScene",
                             "GamePlay", "LevelComplet",    "MAinMenu",
                             "Levels",   "FreeMode",        "SceneChooseScreen"};

// `component` is the type name as the message spells it, `add` puts that component on an object,
// and `loads` names each scene whose absence must be reported.
struct Case {
    const char* component;
    std::function<void(host::GameObject&)> add;
    std::vector<std::string> loads;
};

// Checks a scene holding one screen component against the files in `folder`. The object is called
// "Screen", which is where the "/Screen" path in the expected message comes from.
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
    // Each component keeps its default fields, so the lists hold the scenes it loads without any
    // setup.
    const Case cases[] = {
        {"Loading", [](host::GameObject& o) { o.add<Loading>(); }, {"Home"}},
        {"MainMenu_", [](host::GameObject& o) { o.add<MainMenu_>(); }, {"LevelSelection2"}},
        {"MissionSelection",
         [](host::GameObject& o) { o.add<MissionSelection>(); },
         {"CarChooseScene", "MAinMenu"}},
        {"CarSelectionScript",
         [](host::GameObject& o) { o.add<CarSelectionScript>(); },
         {"GamePlay", "Levels", "Home"}},
        {"CarSelectionScript1",
         [](host::GameObject& o) { o.add<CarSelectionScript1>(); },
         {"LevelSelection2", "FreeMode", "SceneChooseScreen"}},
        {"LevelCompleteScript",
         [](host::GameObject& o) { o.add<LevelCompleteScript>(); },
         {"Home", "GamePlay", "LevelSelection2"}},
        {"GameController",
         [](host::GameObject& o) { o.add<GameController>(); },
         {"GamePlay", "Home", "LevelComplet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        test_support::TempDir everything;
        // The files hold just an empty JSON object, because the test varies whether a file exists
        // and not what it says.
        for (const char* scene : kFlow)
            test_support::write_file(everything.path() / (std::string(scene) + ".json"), "{}");
        // With every file present there must be no complaint, so a problem found below can be put
        // down to the file just removed.
        EXPECT_EQ(problems(c, everything.path()), std::vector<std::string>{});

        for (const std::string& missing : c.loads) {
            SCOPED_TRACE(missing);
            std::filesystem::remove(everything.path() / (missing + ".json"));
            const std::vector<std::string> found = problems(c, everything.path());
            // Stops here on a wrong count, since the next check reads the first element.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], "Screen.json: /Screen: " + std::string(c.component) +
                                    ": loads the scene \"" + missing + "\", which has no file in " +
                                    host::shown_path(everything.path()));
            // Puts the file back so that one scene is missing at a time. Without this, the second
            // name in a list such as MissionSelection's would give two problems instead of one.
            test_support::write_file(everything.path() / (missing + ".json"), "{}");
        }
    }
}

}  // namespace
