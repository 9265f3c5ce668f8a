// Loading a scene file of 5,000 objects: parse, build, resolve every
// reference and binding, and check every rule (target: under 50 ms); and
// the later loads of the same text, copied from the template the first kept.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/scene/scene_templates.h"

namespace {

using Json = nlohmann::json;

// 15 inactive levels of 100 prefab instances of three objects each (animal,
// canvas, bar) with overrides and relative references, and 499 buttons, each
// bound to an animal's sound source and its own: 5,016 objects.
std::string generated_scene() {
    const Json deer = Json::parse(R"J({"name": "Deer", "tag": "Flesh",
        "components": [{"type": "SoundSource", "fields": {"clip": "roar", "pitch": 1}},
                       {"type": "StateMachine"}],
        "children": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Bar", "components": [{"type": "Slider",
                                          "fields": {"max_value": 5, "value": 5}}]}]}]})J");
    Json objects = Json::array();
    for (int level = 0; level < 15; ++level) {
        Json children = Json::array();
        for (int i = 0; i < 100; ++i) {
            children.push_back(
                {{"prefab", "Deer"},
                 {"name", "Deer (" + std::to_string(i) + ")"},
                 {"transform", {{"position", {i, 0, level}}, {"rotation", {0, 90, 0}}}},
                 {"overrides", {{"Canvas/Bar:Slider", {{"fields", {{"value", 3}}}}}}}});
        }
        objects.push_back(
            {{"name", "Level" + std::to_string(level)}, {"active", false}, {"children", children}});
    }
    Json buttons = Json::array();
    for (int i = 0; i < 499; ++i) {
        const std::string animal =
            "/Level" + std::to_string(i % 15) + "/Deer (" + std::to_string(i % 100) + ")";
        buttons.push_back(
            {{"name", "Button" + std::to_string(i)},
             {"components",
              {{{"type", "Text"}, {"fields", {{"text", "Play"}, {"color", {1, 1, 1, 0.5}}}}},
               {{"type", "Button"},
                {"fields",
                 {{"on_press", {{{"target", animal + ":SoundSource"}, {"op", "play"}}}},
                  {"on_release", {{{"target", "."}, {"op", "stop"}}}}}}},
               {{"type", "SoundSource"}, {"fields", {{"clip", "click"}}}}}}});
    }
    objects.push_back({{"name", "Ui"}, {"children", buttons}});
    Json scene = {{"assets", {{"clips", {{"roar", 2.5}, {"click", 0.5}}}}},
                  {"prefabs", {{"Deer", deer}}},
                  {"objects", objects}};
    return scene.dump(2);
}

void load_scene(benchmark::State& state, bool first) {
    const std::string text = generated_scene();
    host::World world;
    std::size_t objects = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<host::Scene>(world, "Bench");
        if (first) {
            state.PauseTiming();
            host::scene_file::forget_templates();
            state.ResumeTiming();
        }
        host::SceneProblems problems;
        if (!host::SceneFiles::build_text(text, "Bench.json", "/nonexistent", *scene, problems)) {
            state.SkipWithError(problems.front().text().c_str());
            break;
        }
        state.PauseTiming();  // tearing the scene down is not loading it
        objects = scene->object_count();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["kilobytes"] = static_cast<double>(text.size()) / 1024;
}
// Each load a first one, built from the text.
void SceneLoad5000Objects(benchmark::State& state) { load_scene(state, true); }
BENCHMARK(SceneLoad5000Objects)->Unit(benchmark::kMillisecond);
// Loads after the first, copied from its template.
void SceneLoad5000ObjectsAgain(benchmark::State& state) { load_scene(state, false); }
BENCHMARK(SceneLoad5000ObjectsAgain)->Unit(benchmark::kMillisecond);

// The JSON parse alone, for comparison: what building and checking add on top.
void SceneParse5000Objects(benchmark::State& state) {
    const std::string text = generated_scene();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(SceneParse5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
