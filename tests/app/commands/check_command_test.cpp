// `hunt check`: every problem of every scene file, designer rules on clean
// scenes, and an exit status that says whether there was any.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/commands/check.h"
#include "host/scene/scene_files.h"
#include "support/temp_dir.h"

namespace {

// A designer rule as the game will add them: here, no object may be named "Forbidden".
const host::SceneRuleRegistration no_forbidden(
    "no forbidden objects", [](const host::SceneRuleContext& c) {
        c.scene.visit([&](host::GameObject& o) {
            // Passing the object puts its path in the printed problem, as in "/Forbidden: this
            // name is reserved".
            if (o.name() == "Forbidden") c.report(&o, {}, "this name is reserved");
            return true;
        });
        // This rule looks beyond its own scene, at the files of the folder. It concerns no single
        // object, hence the nullptr, and the message then follows the file name directly.
        if (c.scene.name() == "Menu" && !c.files.exists("Home")) {
            c.report(nullptr, {}, "the menu leads to \"Home\", which has no scene file");
        }
    });

// Tests write scene files into a fresh folder and call app::check_scenes in-process, reading its
// report from out; the last test starts the real program instead.
class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    void write(const std::string& name, const std::string& text) {
        test_support::write_file(folder / name, text);
    }
    // An empty list checks the whole folder. The stream is emptied first, so a second check in the
    // same test is judged on its own output.
    int check(std::vector<std::filesystem::path> files = {}) {
        out.str("");
        return app::check_scenes(files, folder, out);
    }
    test_support::TempDir temp;
    // Initialised from temp, so it has to be declared after it.
    std::filesystem::path folder = temp / "scenes";
    std::ostringstream out;
};

TEST_F(CheckCommand, CleanScenesPass) {
    write("Home.json", R"({"objects": [{"name": "A"}]})");
    // An empty object is a valid scene. Home.json has to be there too, or the rule for Menu would
    // report a problem.
    write("Menu.json", R"({})");
    EXPECT_EQ(check(), 0) << out.str();
    EXPECT_EQ(out.str(), "2 scene files checked, 0 problems\n");
}

TEST_F(CheckCommand, EveryProblemOfEveryFileIsPrintedAndTheStatusSaysSo) {
    write("Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"},
                         {"type": "Text", "fields": {"text": 3}}]}]})");
    write("Good.json", R"({"objects": [{"name": "Forbidden"}]})");
    // This scene would break both rules, with its object's name and with no Home.json beside it,
    // but its unknown component keeps it from loading.
    write("Menu.json", R"({"objects": [{"name": "Forbidden", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(check(), 1);
    const std::string text = out.str();
    const std::string bad = host::shown_path(folder / "Bad.json");
    EXPECT_NE(text.find(bad + ": /A: Nope: unknown component type\n"), std::string::npos) << text;
    EXPECT_NE(text.find(bad + ": /A: Text.text: expects a text, got the number 3\n"),
              std::string::npos);
    EXPECT_NE(
        text.find(host::shown_path(folder / "Good.json") + ": /Forbidden: this name is reserved\n"),
        std::string::npos);
    // Rules run only on scenes that load: Menu's rules are not asked about a broken scene.
    EXPECT_EQ(text.find("which has no scene file"), std::string::npos) << text;
    // Two problems from Bad.json, one from Good.json and one from Menu.json, whose "Forbidden"
    // object is not counted.
    EXPECT_NE(text.find("3 scene files checked, 4 problems\n"), std::string::npos) << text;
}

TEST_F(CheckCommand, RulesSeeTheOtherScenesOfTheFolder) {
    write("Menu.json", R"({})");
    // Only Menu.json is named, yet the rule looks for Home in the folder. Once Home.json exists
    // the same call passes.
    EXPECT_EQ(check({folder / "Menu.json"}), 1);
    EXPECT_NE(out.str().find("Menu.json: the menu leads to \"Home\", which has no scene file"),
              std::string::npos)
        << out.str();
    write("Home.json", R"({})");
    EXPECT_EQ(check({folder / "Menu.json"}), 0) << out.str();
}

TEST_F(CheckCommand, NamedFilesMustBeSceneFilesAndMissingOnesAreReported) {
    // The content is valid, so the name with its space is the only thing to report, and a check of
    // the whole folder does not skip it.
    write("My Scene.json", "{}");
    EXPECT_EQ(check(), 1);
    EXPECT_NE(out.str().find("My Scene.json: a scene file is named NAME.json"), std::string::npos)
        << out.str();
    // The first bad file does not end the check: the second is reported as well.
    EXPECT_EQ(check({folder / "My Scene.json", folder / "Gone.json"}), 1);
    EXPECT_NE(out.str().find("a scene file is named NAME.json"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Gone.json: cannot be read"), std::string::npos) << out.str();
    std::filesystem::create_directories(folder / "prefabs");
    write("prefabs/Deer.json", R"({"name": "Deer"})");
    EXPECT_EQ(check({folder / "prefabs" / "Deer.json"}), 1);
    EXPECT_NE(out.str().find("Deer.json: is a prefab file; check the scene files that use it"),
              std::string::npos)
        << out.str();
    // A missing folder is a failure, not a clean result of zero files.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(check(), 1);
    EXPECT_NE(out.str().find("no such folder of scene files"), std::string::npos);
}

TEST_F(CheckCommand, TheProgramExitsWithTheCheckStatus) {
    write("Home.json", "{}");
    const std::string base = std::string(HUNT_BINARY) + " check --scenes " + folder.string();
    // std::system returns an encoded wait status, so the test compares it only with zero and does
    // not pin the exact exit code.
    EXPECT_EQ(std::system((base + " > /dev/null").c_str()), 0);
    write("Broken.json", "{");
    EXPECT_NE(std::system((base + " > /dev/null").c_str()), 0);
}

}  // namespace
