// What is kept lately stays for the next asker; when room is needed the least lately used goes,
// a use counting as recent as a keep, and keeping under a known key replaces it in place.
#include "host/core/kept.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeptLatest, TheLeastLatelyUsedGoesWhenRoomIsNeeded) {
    host::KeptLatest<std::string, int> kept(2);
    kept.keep("ground", 1);
    kept.keep("play", 2);
    ASSERT_NE(kept.find("ground"), nullptr);  // now "play" is the least lately used
    kept.keep("menu", 3);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.find("play"), nullptr);
    ASSERT_NE(kept.find("ground"), nullptr);
    EXPECT_EQ(*kept.find("ground"), 1);
    EXPECT_EQ(*kept.find("menu"), 3);

    // A known key is replaced where it is, pushing nothing out.
    kept.keep("ground", 10);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(*kept.find("ground"), 10);
    EXPECT_EQ(*kept.find("menu"), 3);

    kept.clear();
    EXPECT_EQ(kept.find("menu"), nullptr);
    EXPECT_EQ(kept.size(), 0u);
}

}  // namespace
