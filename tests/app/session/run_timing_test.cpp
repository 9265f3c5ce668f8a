// The figures `--timing` prints.

#include "app/session/run_timing.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Feeds known frame costs into the timing and checks the quantiles, speed and text that come out;
// peak memory depends on the machine, so only its unit and sign are checked.
TEST(RunTiming, QuantilesByNearestRank) {
    app::RunTiming timing;
    EXPECT_EQ(timing.frame_cost_quantile(0.5), 0);
    // 100 frames costing 1..100 ms, added out of order.
    for (int i = 100; i >= 1; --i) timing.add_frame(i / 1000.0);
    // Rank 0.5 * 100 = 50 picks a real sample, 50 ms, not the 50.5 ms average of the middle two.
    EXPECT_NEAR(timing.frame_cost_quantile(0.5), 0.050, 1e-6);
    EXPECT_NEAR(timing.frame_cost_quantile(0.99), 0.099, 1e-6);
    EXPECT_NEAR(timing.frame_cost_quantile(1), 0.100, 1e-6);
    EXPECT_NEAR(timing.frame_cost_quantile(0), 0.001, 1e-6);
    EXPECT_EQ(timing.frames(), 100u);
}

TEST(RunTiming, PrintsEveryFigure) {
    app::RunTiming timing;
    timing.add_frame(0.002);
    timing.add_frame(0.004);
    timing.add_wall(0.5);
    timing.set_game_time(125);
    // 125 s of game in 0.5 s of wall time.
    EXPECT_DOUBLE_EQ(timing.speed(), 250);
    std::ostringstream out;
    timing.print(out);
    EXPECT_EQ(out.str().substr(0, out.str().find("peak memory")),
              "game time 2:05 (125.0 s), wall time 0.50 s, 250x real time\n"
              "2 frames, frame cost median 2000.0 us, 99th percentile 4000.0 us\n");
    EXPECT_NE(out.str().find(" MiB\n"), std::string::npos);
    EXPECT_GT(app::peak_memory_kib(), 0);
}

}  // namespace
