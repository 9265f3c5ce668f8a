// The level-5 guide indicator: shown once per installation, and the trigger
// switching itself off.
#include "play/RouteGuideTrigger.h"

#include <gtest/gtest.h>

#include "game/prefs_keys.h"
#include "host/physics/collider.h"
#include "support/wildlife_world.h"

namespace {

// Counts the saves of an in-memory store.
class CountingPrefs final : public host::Prefs {
public:
    // Reads and writes pass straight through to the in-memory store, so the trigger sees ordinary
    // prefs.
    int get_int(std::string_view key) const override { return store.get_int(key); }
    void set_int(std::string_view key, int value) override { store.set_int(key, value); }
    float get_float(std::string_view key) const override { return store.get_float(key); }
    void set_float(std::string_view key, float value) override { store.set_float(key, value); }
    std::string get_string(std::string_view key) const override { return store.get_string(key); }
    void set_string(std::string_view key, std::string_view value) override {
        store.set_string(key, value);
    }
    // The comma expression counts the call and then reports success.
    bool save() override { return ++saves, true; }

    host::MemoryPrefs store;
    int saves = 0;
};

class InitialTriggerTest : public test_support::WildlifeWorld {
protected:
    // Swaps the world's store before any trigger is built. The world gets a pointer, and the
    // fixture owns the object, so the values outlive a scene load.
    InitialTriggerTest() { world.set_prefs(&counting); }

    // Builds a trigger with a hidden indicator. Each call points the fixture's indicator at the
    // new object, so a second call is meant for a newly loaded scene.
    RouteGuideTrigger& build() {
        indicator = &make("Indicator");
        indicator->set_active(false);
        host::GameObject& o = make("GuideTrigger");
        auto& volume = o.add<host::BoxVolume>();
        volume.is_trigger = true;
        auto& t = o.add<RouteGuideTrigger>();
        t.Indicator = indicator;
        return t;
    }
    void enter(RouteGuideTrigger& t, const char* name, const char* tag = "Player") {
        host::GameObject& o = make(name);
        o.set_tag(tag);
        t.on_trigger_enter(o.add<host::SphereVolume>());
    }

    CountingPrefs counting;
    host::GameObject* indicator = nullptr;
};

// The first entry on level 5 shows the indicator, sets the key to 1, saves once and switches the
// trigger off. That stored key is what stops a later run.
TEST_F(InitialTriggerTest, OnLevelFiveTheFirstEntryShowsTheIndicatorOncePerInstallation) {
    counting.set_int(prefs_keys::Level, 5);
    auto& t = build();
    world.step();
    enter(t, "FPS Player");
    EXPECT_TRUE(indicator->active_self());
    EXPECT_EQ(counting.get_int(prefs_keys::indication_), 1);
    EXPECT_EQ(counting.saves, 1);
    EXPECT_FALSE(t.object().active_self());

    // A replay of level 5: the trigger is off from the start.
    world.load_scene_now("Test");
    // From here the first trigger belongs to the scene that was replaced, so only the new one may
    // be used.
    auto& again = build();
    world.step();
    // One step with no entry is enough: the trigger finds the key at 1 and switches itself off,
    // leaving the indicator hidden.
    EXPECT_FALSE(again.object().active_self());
    EXPECT_FALSE(indicator->active_self());
}

TEST_F(InitialTriggerTest, OnAnotherLevelTheEntryHidesTheIndicatorAndKeepsTheKey) {
    counting.set_int(prefs_keys::Level, 6);
    auto& t = build();
    // Shown by hand so that the hiding can be seen. The key stays at 0 with no save, so level 5
    // can still show its guide later.
    indicator->set_active(true);
    world.step();
    enter(t, "FPS Player");
    EXPECT_FALSE(indicator->active_self());
    EXPECT_EQ(counting.get_int(prefs_keys::indication_), 0);
    EXPECT_EQ(counting.saves, 0);
    EXPECT_FALSE(t.object().active_self());
}

struct VisitorCase {
    const char* name;
    const char* tag;
    bool counts;
};

class Visitors : public InitialTriggerTest, public ::testing::WithParamInterface<VisitorCase> {};

// An entry that counts both shows the indicator and switches the trigger off; one that doesn't
// must leave both alone, so the trigger stays ready for the next visitor.
TEST_P(Visitors, ThePlayerTheCharacterAndVehiclesCount) {
    counting.set_int(prefs_keys::Level, 5);
    auto& t = build();
    world.step();
    enter(t, GetParam().name, GetParam().tag);
    EXPECT_EQ(indicator->active_self(), GetParam().counts);
    EXPECT_EQ(t.object().active_self(), !GetParam().counts);
}

// The untagged "FPS Player" counts by name alone, while "fps player" fails despite its Player tag.
// The name is therefore case-sensitive, and that tag by itself is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, Visitors,
                         ::testing::Values(VisitorCase{"FPS Player", "Untagged", true},
                                           VisitorCase{"ThirdPersonController (Player)", "Player",
                                                       true},
                                           VisitorCase{"Jeep", "Vehicle", true},
                                           VisitorCase{"Gazelle (1)", "Flesh", false},
                                           VisitorCase{"fps player", "Player", false}));

}  // namespace
