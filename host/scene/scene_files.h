#pragma once
// Scene files: one JSON file per scene, `<folder>/<SceneName>.json`, with
// shared prefabs under `<folder>/prefabs/<Name>.json`. The format is
// described in docs/scene-files.md.
//
// Building a scene from its file checks everything the registry knows about
// (types, fields, value types, references, rules, custom checks, bindings)
// before a single component runs: a scene with any problem is not loaded,
// and the world stays in the scene it was in.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/world.h"

namespace host {

// One thing wrong with a scene file, naming where it is.
struct SceneProblem {
    std::string file;     // as shown to the person fixing it, "scenes/GamePlay.json"
    std::string object;   // "/Canvas/FailDialogue", or empty for the file as a whole
    std::string field;    // "PlayController.FailDialogue", "PlayController", or empty
    std::string message;  // what is wrong and, where it helps, how to fix it
    // > 0: not a problem itself but the closing "and N more problems" line of a file that had
    // too many to list; stands for that many.
    std::size_t more = 0;

    // "FILE: OBJECT: FIELD: MESSAGE", leaving out the empty parts.
    std::string text() const;
};
using SceneProblems = std::vector<SceneProblem>;
// How many problems the records stand for: each record one, an "and N more" line N.
std::size_t count_problems(const SceneProblems& problems);

class SceneFiles {
public:
    explicit SceneFiles(std::filesystem::path folder);

    // The source tree's scenes/ folder.
    static std::filesystem::path default_folder();
    // Scene and prefab names are `[A-Za-z0-9_]+`, never a path.
    static bool valid_name(std::string_view name);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file_of(std::string_view scene) const;
    bool exists(std::string_view scene) const;
    // Every scene file in the folder, by name, sorted.
    std::vector<std::string> names() const;

    // Builds the named scene into `scene` (which must be empty and not yet
    // awake). Appends every problem found; true when there is none.
    bool build(std::string_view scene_name, Scene& scene, SceneProblems& problems) const;
    // The same for any file; prefabs come from the file's own prefabs/ folder.
    static bool build_file(const std::filesystem::path& file, Scene& scene,
                           SceneProblems& problems);
    // The same for text already read; `shown_as` names it in problems.
    static bool build_text(std::string_view json, const std::string& shown_as,
                           const std::filesystem::path& prefab_folder, Scene& scene,
                           SceneProblems& problems);

    // Finds builders for the world by scene name; names that are not valid or
    // have no file are unknown scenes.
    SceneSource source() const;
    void install(World& world) const { world.set_scene_source(source()); }

private:
    std::filesystem::path folder_;
};

// How a path is shown in problems: relative to the working folder when it
// lies below it, as given otherwise.
std::string shown_path(const std::filesystem::path& file);

// Designer rules: scene-wide checks the game adds on top of the registry's,
// run by `hunt check` over each scene built from its file.
struct SceneRuleContext {
    const Scene& scene;
    const SceneFiles& files;  // the folder the scene came from, to check names of other scenes
    const std::string& file;  // as shown in problems
    SceneProblems& problems;

    // Reports a problem at `object` (null: the scene as a whole).
    void report(const GameObject* object, std::string field, std::string message) const;
};
using SceneRule = std::function<void(const SceneRuleContext&)>;

struct SceneRuleRegistration {
    SceneRuleRegistration(std::string name, SceneRule rule);
};
// Runs every registered rule; returns how many problems they added.
std::size_t run_scene_rules(const SceneRuleContext& context);

// "/A/B/C", the form problems use.
std::string object_path(const GameObject& object);

}  // namespace host
