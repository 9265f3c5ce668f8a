// The wallet's debug read-out.
#include "economy/KeyReadout.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

// The first line reads the object's name with __Text_Cash added, the second the bare name. The
// prefixes "ok_" and "ok" tell them apart in the log.
TEST(KeyReadout, LogsTheTwoKeysNamedAfterItsObjectAsIntegers) {
    struct Case {
        const char* name;
        int text_cash, bare;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{"Cash", 0, 0, "ok_0", "ok0"},
                          {"Cash", 3, 4, "ok_3", "ok4"},
                          {"TotalCoins", 0, -1, "ok_0", "ok0"}};  // a float key reads as absent
    for (const Case& c : cases) {
        support::Screen screen;
        screen.prefs.set_int(std::string(c.name) + "__Text_Cash", c.text_cash);
        // A negative value marks the row that stores a float under the bare name. Read as an
        // integer it gives 0, although 1234 is stored.
        if (c.bare >= 0) {
            screen.prefs.set_int(c.name, c.bare);
        } else {
            screen.prefs.set_float(c.name, 1234);
        }
        screen.open("CarChooseScene",
                    [&](host::Scene& s) { s.create_object(c.name).add<KeyReadout>(); });
        // The capture starts after the scene is open, so it holds only what the first step logs.
        host::LogCapture log;
        screen.world.step();
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.first, c.second})) << c.name;
    }
}

}  // namespace
