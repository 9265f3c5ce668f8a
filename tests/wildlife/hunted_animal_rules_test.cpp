// The designer rule on hunted animals' names, wherever they stand in a scene.
#include <gtest/gtest.h>

#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "support/scene_rules.h"
#include "support/temp_dir.h"
#include "wildlife/AnimalHealth.h"

namespace {

// Builds a scene with one tagged animal, at the root or two levels down, and returns what the
// scene rules report for it; the test then compares that list with whether the name should pass.
std::vector<std::string> problems_for(const char* name, bool nested) {
    host::World world;
    host::MemoryPrefs prefs;
    world.set_prefs(&prefs);
    host::Scene scene(world, "Hunt");
    host::GameObject& holder = scene.create_object("Follow-up");
    host::GameObject& animal =
        nested ? scene.create_object(name, &scene.create_object("Territory", &holder))
               : scene.create_object(name);
    animal.set_tag("Flesh");
    animal.add<AnimalHealth>();
    test_support::TempDir folder;
    return test_support::scene_rule_problems(scene, folder.path(), "Hunt.json");
}

TEST(HuntedAnimalRules, AnimalsMustBeNamedAfterTheirSpecies) {
    struct Case {
        const char* name;
        bool nested;
        bool reported;
    };
    // Letter case counts, as lioness passes and Lioness does not, while the number in brackets is
    // optional. The nested rows show that the whole tree is searched.
    const Case cases[] = {
        {"Gazelle (1)", false, false}, {"lioness (2)", true, false},  {"Killer_whale", true, false},
        {"Lioness", true, true},       {"Antelope (1)", false, true}, {"shark", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> found = problems_for(c.name, c.nested);
        if (!c.reported) {
            // Compared with an empty list rather than by size, so a failure prints the unexpected
            // problems.
            EXPECT_EQ(found, std::vector<std::string>{});
            continue;
        }
        // Must hold before found[0] is read.
        ASSERT_EQ(found.size(), 1u);
        const std::string where = c.nested ? "/Follow-up/Territory/" : "/";
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(found[0].rfind("Hunt.json: " + where + c.name + ": Health_Bar_Decreas: \"" +
                                     c.name + "\" holds no species fragment",
                                 0),
                  0u)
            << found[0];
    }
}

}  // namespace
