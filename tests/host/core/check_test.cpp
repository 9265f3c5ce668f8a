// Programmer-error checks: on in debug and sanitizer builds, where a broken
// contract stops the program with a message naming the misuse; free elsewhere.
#include "host/core/check.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/object.h"
#include "host/core/process_reset.h"
#include "host/core/scene.h"
#include "host/core/world.h"

namespace {

// Breaks a contract of the world from inside a frame call.
class ContractBreaker : public host::Component {
public:
    // Each value other than `none` picks one call that is forbidden while a frame runs.
    enum class Misuse { none, load_scene_now, reset_process, step };
    Misuse misuse = Misuse::none;

protected:
    // The world calls this from within its own step, so whichever call is chosen arrives while a
    // frame is in progress.
    void on_frame() override {
        switch (misuse) {
            case Misuse::none:
                break;
            case Misuse::load_scene_now:
                host::world().load_scene_now("Other");
                break;
            case Misuse::reset_process:
                host::reset_process();
                break;
            case Misuse::step:
                host::world().step();
                break;
        }
    }
};

// Runs one frame with the chosen misuse in it. When the checks are on, the final step does not
// return, which is why the caller wraps this in a death test.
void misuse_in_a_frame(ContractBreaker::Misuse misuse) {
    host::World world;
    // "Other" is registered too, so the load is refused for its timing and not for an unknown
    // name.
    for (const char* name : {"Test", "Other"}) {
        world.register_scene(name, [](host::Scene&, std::string&) { return true; });
    }
    world.load_scene_now("Test");
    // The component's default is `none`; the misuse is set before the step below, whose frame call
    // reads it.
    world.scene().create_object("Breaker").add<ContractBreaker>().misuse = misuse;
    world.step();
}

TEST(ProgrammerChecks, ABrokenContractStopsTheProgramSayingWhatWasMisused) {
    if (!host::kChecksOn) GTEST_SKIP() << "programmer checks are off in this build";
    // In this style the death test's child process runs the test binary afresh instead of
    // continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        ContractBreaker::Misuse misuse;
        const char* message;
    };
    const Case cases[] = {
        {ContractBreaker::Misuse::load_scene_now,
         "programmer error: World::load_scene_now during a frame"},
        {ContractBreaker::Misuse::reset_process,
         "programmer error: host::reset_process during a frame"},
        {ContractBreaker::Misuse::step, "programmer error: World::step from inside a frame"},
    };
    for (const Case& c : cases) {
        // The message is matched as a regular expression against the child's error output, so it
        // may be part of a longer line.
        EXPECT_DEATH(misuse_in_a_frame(c.misuse), c.message);
    }
}

// The counterpart to the death test: loading and stepping from outside a frame must work, whether
// or not the checks are on.
TEST(ProgrammerChecks, TheSameCallsBetweenFramesAreFine) {
    host::World world;
    for (const char* name : {"Test", "Other"}) {
        world.register_scene(name, [](host::Scene&, std::string&) { return true; });
    }
    EXPECT_TRUE(world.load_scene_now("Test"));
    world.step();
    EXPECT_TRUE(world.load_scene_now("Other"));
    EXPECT_EQ(world.scene().name(), "Other");
}

TEST(ProgrammerChecks, AConditionIsEvaluatedOnlyWhereTheChecksAreOn) {
    int evaluated = 0;
    // The increment shows whether the condition ran: the count is 1 with checks on and 0 with them
    // off. A condition must therefore not do work the program depends on.
    HUNT_ASSERT(++evaluated > 0, "never fires");
    EXPECT_EQ(evaluated, host::kChecksOn ? 1 : 0);
}

}  // namespace
