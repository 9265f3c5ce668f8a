// The fields and operations scene files and scripts address by name are all
// registered: a missing one would make a scene that names it fail to load
// and a script that reads it stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/reflect.h"
#include "host/scene/shared_values.h"
#include "player/DrivingBridge.h"
#include "player/ShotDamage.h"

namespace {

// One row of the table below: a type name with the fields and operations that must be found on it.
// An empty list checks nothing beyond the type.
struct Names {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> ops;
};

TEST(RegisteredNames, EveryListedFieldAndOperationIsRegistered) {
    const Names table[] = {
        {"Rendom_NevMesh",
         {"destPoint", "current_status", "attack_Status", "Bool_For_Courotine", "anim", "agent",
          "self_Health", "player_", "AttackSound"},
         {"Move_", "Attack_Animation", "GoToPlayerDestionation"}},
        {"MoveAway_Script", {"Self_Health", "player_", "destPoint"}, {}},
        {"NavMeshRun", {"myNMagent", "nextTurnTime"}, {}},
        {"MoveAi", {"myNMagent", "nextTurnTime", "anim"}, {}},
        {"Health_Bar_Decreas", {"agent", "getHit_"}, {}},
        {"CheckPointManager", {"game_"}, {}},
        {"AnimateText", {"old_AplhaValue", "old_Position"}, {}},
    };
    for (const Names& n : table) {
        const host::ComponentType* type = host::Registry::instance().find(n.type);
        // A missing type ends the test, because the loops below dereference it. A missing field or
        // operation is only recorded, so one run can report several.
        ASSERT_NE(type, nullptr) << n.type;
        for (const char* field : n.fields)
            EXPECT_NE(type->field(field), nullptr) << n.type << "." << field;
        for (const char* op : n.ops) EXPECT_NE(type->op(op), nullptr) << n.type << "." << op;
    }
}

TEST(RegisteredNames, TheProcessWideValuesScriptsReadFollowTheGame) {
    ShotDamage::Health_Decrease_Value = 850;
    DrivingBridge::accelFwd = 0.5f;
    DrivingBridge::driving = true;
    const host::SharedValues& values = host::SharedValues::instance();
    // The qualified and the bare name must both lead to the same static, so the 850 set above has
    // to come back under each. std::get also pins the type: a value not held as float throws.
    for (const char* name : {"PerShotDamage.Health_Decrease_Value", "Health_Decrease_Value"}) {
        const host::SharedValueInfo* damage = values.find(name);
        ASSERT_NE(damage, nullptr) << name;
        EXPECT_EQ(std::get<float>(damage->get().value), 850.f) << name;
    }
    const host::SharedValueInfo* pedal = values.find("GameControl.accelFwd");
    const host::SharedValueInfo* driving = values.find("GameControl.driving");
    // Both pointers are dereferenced below, so a missing one has to stop the test.
    ASSERT_TRUE(pedal && driving);
    EXPECT_EQ(std::get<float>(pedal->get().value), 0.5f);
    EXPECT_TRUE(std::get<bool>(driving->get().value));
    // For these five only the registration is checked, not the value behind it.
    for (const char* name : {"accelBack", "steerAmount", "shift", "brake", "jump"}) {
        EXPECT_NE(values.find(std::string("GameControl.") + name), nullptr) << name;
    }
    // Statics outlive the test: the 850 damage and the pressed pedal would carry over into later
    // tests of the same process.
    ShotDamage::reset_statics();
    DrivingBridge::reset_statics();
}

// Gives an empty string for a file that cannot be opened, so missing docs show up as too few rows
// and a missing header as an undeclared class.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name table of docs/scene-files.md stays true: every row is a registered component whose
// class its header declares.
TEST(RegisteredNames, TheDocsNameTableNamesRegisteredComponentsAndTheirHeaders) {
    const std::filesystem::path root = std::filesystem::path(HUNT_TEST_DIR).parent_path();
    const std::string docs = read_text(root / "docs" / "scene-files.md");
    // Three back-quoted cells: component name, class with an optional namespace, header path.
    // Lines of another shape are passed over and not counted.
    const std::regex row(R"(\| `(\w+)` \| `([\w:]+)` \| `([\w/.]+)` \|)");
    int rows = 0;
    for (auto it = std::sregex_iterator(docs.begin(), docs.end(), row);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1], cls = (*it)[2], header = (*it)[3];
        ++rows;
        EXPECT_NE(host::Registry::instance().find(name), nullptr) << name << " is not registered";
        const std::string text = read_text(root / header);
        // Drops the namespace: in host::Text the last colon is at 5, so the short name starts at 6
        // and is Text. Without a colon the whole name is kept.
        const std::string short_name =
            cls.substr(cls.rfind(':') == std::string::npos ? 0 : cls.rfind(':') + 1);
        // The word boundary keeps a longer class name that merely begins with this one from
        // matching.
        const std::regex declared("(class|struct) " + short_name + R"(\b)");
        EXPECT_TRUE(std::regex_search(text, declared)) << header << " declares no " << cls;
    }
    // Guards against an empty loop: if the pattern stopped matching the table, the checks above
    // would pass without running.
    EXPECT_GT(rows, 80);
}

}  // namespace
