// The minimap overlay: following by key, and markers.
#include "host/ui/minimap.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/test_world.h"
#include "host/ui/minimap_marker.h"

namespace {

class Minimap : public WorldTest {
protected:
    void SetUp() override {
        // load() registers this builder as a scene and loads it at once, so the objects exist when
        // it returns.
        load([](host::Scene& s) {
            auto& map = s.create_object("MiniMap").add<host::Minimap>();
            // Keys and targets pair up by position: "jeep" is the third key and the Jeep object
            // the third target.
            map.keys = {"fps", "chrt", "jeep"};
            for (const char* name : {"FPS Player", "ThirdPersonController (Player)", "Jeep"}) {
                map.targets.emplace_back(&s.create_object(name));
            }
            host::GameObject& helper = s.create_object("Helper_Obj");
            helper.add<host::MinimapMarker>();
        });
        map = world.scene().find("MiniMap")->get<host::Minimap>();
    }
    host::Minimap* map = nullptr;
};

TEST_F(Minimap, FollowsTheObjectOfEachKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"fps", "FPS Player"}, {"chrt", "ThirdPersonController (Player)"}, {"jeep", "Jeep"}};
    for (const auto& [key, name] : cases) {
        map->follow(key);
        EXPECT_EQ(map->followed_key(), key);
        ASSERT_NE(map->followed(), nullptr);
        EXPECT_EQ(map->followed()->name(), name);
    }
    // One switch was counted for each of the three calls.
    EXPECT_EQ(map->follow_count(), 3);
}

TEST_F(Minimap, AnUnknownKeyIsLoggedAndChangesNothing) {
    // A known key is followed first, so that "changes nothing" can be told apart from never having
    // followed anything.
    map->follow("chrt");
    host::LogCapture log;
    map->follow("heli");
    EXPECT_TRUE(log.contains("minimap: no target for the key \"heli\""));
    EXPECT_EQ(map->followed_key(), "chrt");
    EXPECT_EQ(map->followed()->name(), "ThirdPersonController (Player)");
}

TEST_F(Minimap, FollowIsABindableOperationAndWorksWhileTheMapIsHidden) {
    map->object().set_active(false);
    // The 1 is the number of receivers: the message reaches the component although its object is
    // inactive.
    EXPECT_EQ(host::send_message(map->object(), "follow", std::string("jeep")), 1);
    EXPECT_EQ(map->followed()->name(), "Jeep");
}

TEST_F(Minimap, KeysAndTargetsMustPairUp) {
    // Leaves three keys against two targets.
    map->targets.pop_back();
    const host::ComponentType* type = host::Registry::instance().find("Minimap");
    host::CheckReport report;
    // The checks registered for the type are run by hand and add their findings to the report.
    for (const auto& check : type->checks) check(*map, report);
    // Fatal on failure, because report[0] is read next.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("keys has 3 entries and targets 2"), std::string::npos);
}

TEST_F(Minimap, AMarkerCanBeHiddenWhileItsObjectIsInactiveAndStaysHidden) {
    host::GameObject& helper = *world.scene().find("Helper_Obj");
    auto& marker = *helper.get<host::MinimapMarker>();
    EXPECT_TRUE(marker.shown());
    helper.set_active(false);
    EXPECT_FALSE(marker.shown());
    marker.hide();
    // hidden() reflects the hide() call, while shown() also needs an active object and an enabled
    // marker.
    EXPECT_TRUE(marker.hidden());
    helper.set_active(true);
    // Activating the object again does not undo hide(); only show() does below.
    EXPECT_FALSE(marker.shown());
    marker.show();
    EXPECT_TRUE(marker.shown());
    marker.set_enabled(false);
    EXPECT_FALSE(marker.shown());
    // Disabling takes the marker off the map without marking it as hidden.
    EXPECT_FALSE(marker.hidden());
}

}  // namespace
