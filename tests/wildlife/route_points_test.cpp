// The next point of a route: in order with wrapping, drawn at random, and
// what an odd index, a missing list or an empty entry do.
#include "wildlife/route_points.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/wildlife_world.h"

namespace {

// Calls wildlife::take_next_point on a list of three named objects and checks both results: the
// point returned and the index it leaves for the next call. The index is passed by reference and
// carries the route's progress between calls. The base class is constructed before the points
// member, so make can already be used in its initialiser.
class RoutePoints : public test_support::WildlifeWorld {
protected:
    RoutePoints() : points{&make("A"), &make("B"), &make("C")} {}

    std::vector<host::Ref<host::GameObject>> points;
};

TEST_F(RoutePoints, InOrderTheIndexWrapsIntoRangeAndMovesOnePast) {
    struct Case {
        int dest_point;
        const char* taken;
        int next;
    };
    // Out-of-range values wrap modulo 3 without going negative: 5 and -1 and -4 all become 2,
    // which is C, and -3 becomes 0, which is A.
    const Case cases[] = {{0, "A", 1},
                          {1, "B", 2},
                          {2, "C", 0},
                          // designer values outside the list
                          {5, "C", 0},
                          {-1, "C", 0},
                          {-4, "C", 0},
                          {-3, "A", 1}};
    for (const Case& c : cases) {
        int dest = c.dest_point;
        host::GameObject* point = wildlife::take_next_point(points, dest, false);
        ASSERT_NE(point, nullptr) << c.dest_point;
        EXPECT_EQ(point->name(), c.taken) << c.dest_point;
        EXPECT_EQ(dest, c.next) << c.dest_point;
    }
}

TEST_F(RoutePoints, DrawingReachesEveryPointAndLeavesTheIndexPastTheOneTaken) {
    std::set<std::string> taken;
    int dest = 0;
    for (int i = 0; i < 200; ++i) {
        host::GameObject* point = wildlife::take_next_point(points, dest, true);
        ASSERT_NE(point, nullptr);
        taken.insert(point->name());
        // The index is one past the point taken, and adding 2 modulo 3 steps back by one: an index
        // of 0 leads to entry 2, C.
        EXPECT_EQ(points[(dest + 2) % 3].get(), point);
    }
    EXPECT_EQ(taken, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(RoutePoints, WithoutPointsNothingIsTakenAndADrawLeavesZero) {
    const std::vector<host::Ref<host::GameObject>> none;
    // Starts away from zero so that an index left alone can be told from one reset to 0.
    int dest = 2;
    EXPECT_EQ(wildlife::take_next_point(none, dest, false), nullptr);
    EXPECT_EQ(dest, 2);
    EXPECT_EQ(wildlife::take_next_point(none, dest, true), nullptr);
    EXPECT_EQ(dest, 0);
}

TEST_F(RoutePoints, AnEmptyEntryIsSkippedButStillCountsAsVisited) {
    points[1] = nullptr;
    int dest = 1;
    // The null result here means an empty entry, not the end of the route: the index has moved on,
    // so the next call returns C.
    EXPECT_EQ(wildlife::take_next_point(points, dest, false), nullptr);
    EXPECT_EQ(dest, 2);
    EXPECT_EQ(wildlife::take_next_point(points, dest, false)->name(), "C");
}

}  // namespace
