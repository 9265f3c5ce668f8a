// The scene data the wildlife and route components need is reported when a
// scene file loads, naming what is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/core/world.h"
#include "host/scene/scene_files.h"

namespace {

// Builds small scenes from JSON text, each lacking something its components need, and checks that
// loading reports it. Each row of the table supplies the scene's objects and a fragment of the
// expected message. The load method turns the objects into a complete scene text and collects the
// problems, and the single parameterised test searches their joined text for the fragment.
struct BadScene {
    // Shown as the trace of a failing row, so it should tell the rows apart; it plays no part in
    // the check.
    const char* what;
    const char* objects;  // the scene's "objects" array
    const char* problem;  // a fragment of the problem reported
};

class SceneChecks : public ::testing::TestWithParam<BadScene> {
protected:
    // Returns the problems by value, since both the list and the scene built here end with the
    // call. A test can therefore read the messages but not the objects they were about.
    host::SceneProblems load(const std::string& objects) {
        host::SceneProblems problems;
        host::Scene scene(world, "Test");
        // The rows hold only the array, so it is wrapped here into the object that a scene file
        // has at its top level. The path given is just a label, because the text comes from
        // memory.
        host::SceneFiles::build_text(R"({"objects": )" + objects + "}", "scenes/Test.json",
                                     "/nonexistent", scene, problems);
        return problems;
    }
    // A fresh world for each row, as the test framework creates a new fixture object for every
    // parameter.
    host::World world;
};

TEST_P(SceneChecks, AreReported) {
    SCOPED_TRACE(GetParam().what);
    const auto problems = load(GetParam().objects);
    // One scene can raise several problems, and a row cares about only one of them. Joining them
    // lets the search ignore their order and number, and the whole text is printed when the
    // fragment is missing.
    std::string all;
    for (const auto& p : problems) all += p.text() + "\n";
    EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
}

// Paths in the fields start with "./" for a child of the object itself and with "/" for an object
// at the scene's root. Many rows lack more than the one thing they look for: the predator without
// an agent also has no state machine, but only the NavAgent message is searched for. The two
// shared bar rows load the same scene and look for different messages, which shows that the first
// problem found does not hide the second. A new check needs a row whose fragment appears in no
// other message of its scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneChecks,
    ::testing::Values(
        BadScene{
            "animal without a tally, tag or canvas",
            R"([{"name": "Gazelle", "children": [{"name": "Bar", "components": [{"type": "Slider"}]}],
                      "components": [{"type": "Health_Bar_Decreas", "fields": {"slider_bar": "./Bar"}}]}])",
            "needs a SurvivalLevelsManager"},
        BadScene{"animal not tagged", R"([{"name": "Gazelle",
                      "children": [{"name": "Canvas", "components": [{"type": "Canvas"}],
                        "children": [{"name": "Bar", "components": [{"type": "Slider"}]}]}],
                      "components": [{"type": "Health_Bar_Decreas",
                        "fields": {"slider_bar": "./Canvas/Bar"}}]}])",
                 "the tag \"Flesh\""},
        BadScene{"bar outside a canvas", R"([{"name": "Gazelle", "tag": "Flesh",
                      "children": [{"name": "Bar", "components": [{"type": "Slider"}]}],
                      "components": [{"type": "Health_Bar_Decreas", "fields": {"slider_bar": "./Bar"}}]}])",
                 "should sit under a Canvas"},
        BadScene{"shared bar without its slider and picture",
                 R"([{"name": "Panel"}, {"name": "Hyena", "components": [
                      {"type": "Health_Bar_Decreas1", "fields": {"CommonHealth": "/Panel"}}]}])",
                 "CommonHealth needs a Slider"},
        BadScene{"shared bar picture", R"([{"name": "Panel"}, {"name": "Hyena", "components": [
                      {"type": "Health_Bar_Decreas1", "fields": {"CommonHealth": "/Panel"}}]}])",
                 "Image on its child 1"},
        BadScene{"predator without agent and animator", R"([{"name": "Lion", "components": [
                      {"type": "Rendom_NevMesh"}]}])",
                 "needs a NavAgent"},
        BadScene{"predator without prey", R"([{"name": "Lion", "components": [
                      {"type": "NavAgent"}, {"type": "StateMachine"}, {"type": "Rendom_NevMesh"}]}])",
                 "no one to hunt"},
        BadScene{"territory that is not a trigger", R"([{"name": "Lion", "components": [
                      {"type": "NavAgent"}, {"type": "StateMachine"}, {"type": "Rendom_NevMesh"}]},
                      {"name": "Area", "components": [{"type": "BoxVolume"},
                      {"type": "AreaBoundary", "fields": {"Object_": "/Lion"}}]}])",
                 "needs a trigger collider"},
        BadScene{"territory without its predator", R"([{"name": "Area", "components": [
                      {"type": "BoxVolume", "fields": {"is_trigger": true}}, {"type": "AreaBoundary"}]}])",
                 "Object_"},
        BadScene{"prey without its health", R"([{"name": "Gazelle", "components": [
                      {"type": "MoveAway_Script"}]}])",
                 "needs a Health_Bar_Decreas"},
        BadScene{"run-away prey without a player", R"([{"name": "Gazelle", "components": [
                      {"type": "NavAgent"}, {"type": "NavMeshRun"}]}])",
                 "player"},
        BadScene{"wanderer without a mover", R"([{"name": "P"}, {"name": "Wolf", "components": [
                      {"type": "Enemy", "fields": {"Player_": "/P"}}]}])",
                 "needs a CharacterMover"},
        BadScene{"slow agent without a fallback", R"([{"name": "Dog", "components": [
                      {"type": "NavAgent"}, {"type": "Agentcontroller"}]}])",
                 "Current_Destination"},
        BadScene{"route end without a controller", R"([{"name": "End", "components": [
                      {"type": "CheckPointManager", "fields": {"is_Way_End": true}}]}])",
                 "needs a GameController"},
        BadScene{"checkpoint child that cannot walk", R"([{"name": "Gate", "components": [
                      {"type": "CheckPointManager"}], "children": [{"name": "Deer", "components": [
                      {"type": "StateMachine"}]}]}])",
                 "no SimpleNavMove"},
        BadScene{"guide trigger without its indicator", R"([{"name": "Guide", "components": [
                      {"type": "InitialTrigger"}]}])",
                 "Indicator"},
        BadScene{"delay without a state machine",
                 R"([{"name": "Bird"}, {"name": "Delay", "components": [
                      {"type": "GeneralDelay", "fields": {"obj": "/Bird"}}]}])",
                 "obj needs a StateMachine"},
        BadScene{"steering without an agent", R"([{"name": "T"}, {"name": "Dog", "components": [
                      {"type": "Destination", "fields": {"destination": "/T"}}]}])",
                 "needs a NavAgent"}));

}  // namespace
