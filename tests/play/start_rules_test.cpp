// A start the play scene places the player at must lie over its terrain: `hunt check` names the
// marker beyond the ground's edge instead of the level putting someone there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands/check.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The game's scenes copied, with the play scene's text changed from `from` to `to`.
fs::path scenes_with(const test_support::TempDir& dir, const std::string& from,
                     const std::string& to) {
    const fs::path source = HUNT_SOURCE_SCENES;
    fs::copy(source, dir.path(), fs::copy_options::recursive);
    std::ifstream in(source / "GamePlay.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const auto at = scene.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) scene.replace(at, from.size(), to);
    std::ofstream(dir.path() / "GamePlay.json") << scene;
    return dir.path() / "GamePlay.json";
}

TEST(StartRules, AStartBeyondTheTerrainIsReportedWithItsMarker) {
    test_support::TempDir dir;
    const fs::path file =
        scenes_with(dir, R"({"name": "FpsPos1", "transform": {"position": [-200, 0, 0]}})",
                    R"({"name": "FpsPos1", "transform": {"position": [-900, 0, 0]}})");
    std::ostringstream out;
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("GamePlay.json"), std::string::npos) << report;
    EXPECT_NE(report.find("fps_pos"), std::string::npos) << report;
    EXPECT_NE(report.find("\"FpsPos1\" lies outside every terrain"), std::string::npos) << report;
    EXPECT_NE(report.find("1 problem"), std::string::npos) << report;
}

TEST(StartRules, ThePlaySceneAsItIsPasses) {
    std::ostringstream out;
    const fs::path source = HUNT_SOURCE_SCENES;
    EXPECT_EQ(app::check_scenes({source / "GamePlay.json"}, source, out), 0) << out.str();
}

}  // namespace
