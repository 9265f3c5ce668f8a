// Scenario scripts reading where things are: `expect position` and `expect distance`,
// what holds, what fails and what a malformed line is told.
#include "app/script/script_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/script/script_runner.h"
#include "support/temp_dir.h"

namespace {

const char* const kPlacesScene = R"J({"objects": [
  {"name": "Rock", "transform": {"position": [1, 2, 3]}},
  {"name": "Herd", "transform": {"position": [10, 0, 0]}, "children": [
    {"name": "Deer", "transform": {"position": [0, 0, 4]}, "components": [{"type": "NavAgent"}]}]}
]})J";

class ScriptPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp / "scenes");
        test_support::write_file(temp / "scenes" / "Places.json", kPlacesScene);
        options.scenes = temp / "scenes";
    }
    // The output of a script that loads the scene and runs `line`; empty when it passed.
    std::string run(const std::string& line) {
        std::ostringstream out;
        const bool passed = app::run_script_text("load Places\n" + line + "\n", "t.hunt",
                                                 temp.path(), options, out);
        EXPECT_EQ(passed, out.str().empty()) << out.str();
        return out.str();
    }
    test_support::TempDir temp;
    app::ScriptOptions options;
};

struct PlaceLine {
    const char* line;
    const char* output;  // after "t.hunt:2: ", empty when the line holds
};

TEST_F(ScriptPlaces, PositionsAndDistancesCompareAsWritten) {
    const PlaceLine cases[] = {
        // World positions: a child is placed through its parent.
        {"expect position Rock == 1 2 3", ""},
        {"expect position Herd/Deer == 10 0 4", ""},
        {"expect position Herd/Deer:NavAgent == 10 0 4", ""},  // a component means its object
        {"expect position Rock != 1 2 4", ""},
        {"expect position Rock ~= 1 2 3.0005", ""},
        {"expect position Rock ~= 1.3 2 3.3 within 0.5", ""},
        {"expect position Rock ~= 1 2 3.5 within 0.5", ""},  // the bound is in
        {"expect distance Rock Herd/Deer ~= 9.2736", ""},    // the square root of 86
        {"expect distance Herd Herd/Deer == 4", ""},
        {"expect distance Herd/Deer Rock > 9", ""},
        {"expect distance Rock Rock == 0", ""},
        // Failures say what came instead.
        {"expect position Rock == 1 2 4",
         "expected position of /Rock == 1 2 4, got 1 2 3 (1 away)"},
        {"expect position Rock != 1 2 3",
         "expected position of /Rock != 1 2 3, got 1 2 3 (0 away)"},
        {"expect position Rock ~= 1 2 3.6 within 0.5",
         "expected position of /Rock ~= 1 2 3.6 within 0.5, got 1 2 3 (0.6 away)"},
        {"expect position Rock ~= 1 2 3.25",
         "expected position of /Rock ~= 1 2 3.25 within 0.001, got 1 2 3 (0.25 away)"},
        {"expect distance Herd Herd/Deer < 4",
         "expected distance from /Herd to /Herd/Deer < 4, got 4"},
        // Malformed lines.
        {"expect position Rock == 1 2",
         "expected `expect position PATH OP X Y Z` or `... ~= X Y Z within T`"},
        {"expect position Rock < 1 2 3", "a position compares with ==, != or ~=, not \"<\""},
        {"expect position Rock == 1 two 3", "a position is three numbers X Y Z, not \"two\""},
        {"expect position Rock == 1 2 3 within 1",
         "only ~= takes a tolerance: `~= X Y Z within T`"},
        {"expect position Rock ~= 1 2 3 inside 1",
         "only ~= takes a tolerance: `~= X Y Z within T`"},
        {"expect position Rock ~= 1 2 3 within -1", "a tolerance is a number >= 0, not \"-1\""},
        {"expect position Nobody == 0 0 0", "no object is named \"Nobody\""},
        {"expect distance Rock == 3", "expected `expect distance PATH PATH OP N`"},
        {"expect distance Rock Nobody == 3", "no object is named \"Nobody\""},
    };
    for (const PlaceLine& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string want = *c.output ? std::string("t.hunt:2: ") + c.output + "\n" : "";
        EXPECT_EQ(run(c.line), want);
    }
}

}  // namespace
