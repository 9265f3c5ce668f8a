// The Look and Scatter components: designer data checked like every other component's, and a
// scatter's layout fixed by its seed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/commands/check.h"
#include "host/looks/scatter.h"
#include "support/temp_dir.h"

namespace {

struct BadLook {
    const char* fields;
    const char* expected;  // a piece of the one problem reported
};

class LookCheck : public ::testing::TestWithParam<BadLook> {};

TEST_P(LookCheck, IsAnErrorNamingFileObjectAndField) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Looks.json";
    std::ofstream(file) << R"({"objects": [{"name": "Tree", "components": [{"type": ")"
                        << GetParam().fields << "}]}]}";
    std::ostringstream out;
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("Looks.json"), std::string::npos) << report;
    EXPECT_NE(report.find("Tree"), std::string::npos) << report;
    EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
    EXPECT_NE(report.find("1 problem"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LookCheck,
    ::testing::Values(BadLook{R"(Look", "fields": {"size": [1, -2, 1]})", "size has a negative y"},
                      BadLook{R"(Look", "fields": {"shape": "pyramid"})", "shape"},
                      BadLook{R"(Scatter", "fields": {"size": [-1, 1, 1]})",
                              "size has a negative x"},
                      BadLook{R"(Scatter", "fields": {"count": -5})", "count is -5"},
                      BadLook{R"(Scatter", "fields": {"shape": "tower"})", "shape"}));

TEST(LookCheck, ASoundLookPasses) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Looks.json";
    std::ofstream(file)
        << R"({"objects": [{"name": "Tree", "components": [{"type": "Look", "fields": {)"
        << R"("shape": "cone", "size": [1, 0, 2], "color": [0, 1, 0, 1], "motion": "leg"}}]}]})";
    std::ostringstream out;
    EXPECT_EQ(app::check_scenes({file}, dir.path(), out), 0) << out.str();
}

std::unique_ptr<host::Scatter> scatter(int seed) {
    auto made = std::make_unique<host::Scatter>();
    host::Scatter& s = *made;
    s.seed = seed;
    s.count = 200;
    s.area = {50, 30};
    s.clear_radius = 10;
    return made;
}

TEST(Scatter, TheSameSeedGivesTheSameLayoutAndAnotherSeedAnother) {
    const auto a = scatter(7)->pieces(), b = scatter(7)->pieces(), c = scatter(8)->pieces();
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].spot, b[i].spot);
        EXPECT_EQ(a[i].scale, b[i].scale);
        if (i < c.size() && a[i].spot != c[i].spot) ++differing;
    }
    EXPECT_GT(differing, 150);
}

TEST(Scatter, PiecesStayInTheAreaOutsideTheClearingWithinTheJitter) {
    const auto made = scatter(3);
    const host::Scatter& s = *made;
    const auto pieces = s.pieces();
    EXPECT_GT(pieces.size(), 150u);
    for (const auto& p : pieces) {
        EXPECT_LE(std::abs(p.spot.x), s.area.x);
        EXPECT_LE(std::abs(p.spot.z), s.area.y);
        EXPECT_GE(glm::length(host::Vec2{p.spot.x, p.spot.z}), s.clear_radius);
        EXPECT_GE(p.scale, 1 - s.scale_jitter);
        EXPECT_LE(p.scale, 1 + s.scale_jitter);
    }
}

}  // namespace
