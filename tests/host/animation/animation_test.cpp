/*
 * Checks how state machines store named bools. The fixture loads two machines into one scene, and
 * the test writes different names to each, then reads them back singly and as a whole map. Names
 * are interned to ids common to all machines, while the values belong to the machine they were set
 * on.
 */
#include "host/animation/animation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/test_world.h"

namespace {

class StateMachines : public WorldTest {
protected:
    host::StateMachine& machine(const char* name) {
        return *world.scene().find(name)->get<host::StateMachine>();
    }
    // Two machines are needed to show that a name set on one stays unset on the other.
    void SetUp() override {
        load([](host::Scene& s) {
            s.create_object("Lion").add<host::StateMachine>();
            s.create_object("Zebra").add<host::StateMachine>();
        });
    }
};

// Machines share the numbering of names but never each other's values; a
// name no machine has met yet reads false and is listed nowhere.
TEST_F(StateMachines, BoolsAreKeptPerMachineUnderSharedNames) {
    host::StateMachine& lion = machine("Lion");
    host::StateMachine& zebra = machine("Zebra");
    lion.set_bool("walk", true);
    lion.set_bool("attack", true);
    lion.set_bool("attack", false);
    zebra.set_bool("idle", true);
    zebra.set_bool("never met before, a long name past any small buffer", true);

    EXPECT_TRUE(lion.get_bool("walk"));
    EXPECT_FALSE(lion.get_bool("attack"));
    EXPECT_FALSE(lion.get_bool("idle"));
    EXPECT_FALSE(zebra.get_bool("walk"));
    EXPECT_TRUE(zebra.get_bool("idle"));
    EXPECT_TRUE(zebra.get_bool("never met before, a long name past any small buffer"));
    EXPECT_FALSE(lion.get_bool("nobody set this"));

    // "attack" stays listed after being set to false, while "idle", set just on the other machine,
    // is absent.
    EXPECT_EQ(lion.bools(),
              (std::map<std::string, bool, std::less<>>{{"attack", false}, {"walk", true}}));
    EXPECT_EQ(zebra.bools().size(), 2u);
    EXPECT_EQ(host::StateMachine::intern("walk"), host::StateMachine::intern("walk"));
    EXPECT_NE(host::StateMachine::intern("walk"), host::StateMachine::intern("idle"));
}

}  // namespace
