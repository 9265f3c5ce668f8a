// The first SIGINT or SIGTERM only raises the stop flag the run loop reads.

#include "app/session/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace {

TEST(StopSignals, TheFirstSignalRaisesTheFlagAndNamesItself) {
    for (const int signal : {SIGINT, SIGTERM}) {
        app::watch_stop_signals();
        EXPECT_FALSE(app::stop_requested().load());
        EXPECT_EQ(app::stop_signal(), 0);
        ASSERT_EQ(raise(signal), 0);  // still alive: the handler took it
        EXPECT_TRUE(app::stop_requested().load());
        EXPECT_EQ(app::stop_signal(), signal);
        app::unwatch_stop_signals();
    }
}

}  // namespace
