/*
 * Turns scene names, files or ready text into populated Scenes, with failures appended to the
 * caller's list of problems. A load by name is checked and mapped to a path, then a kept template
 * for that source is replayed if there is one; otherwise the text is parsed and run through a
 * Loader, with a recorder attached so that a clean result can serve the next load. source() wraps
 * this path for the world and reduces the problems to one line of text. The process-wide list of
 * designer rules lives here too and must be filled before run_scene_rules() walks it.
 */
#include "host/scene/scene_files.h"

#include <algorithm>
#include <system_error>

#include "host/scene/scene_loader.h"

namespace host {

// A separator is added only after something was written, so empty parts leave no stray colons:
// file "a.json", field "sky" and message "bad" give "a.json: sky: bad".
std::string SceneProblem::text() const {
    std::string out = file;
    for (const std::string* part : {&object, &field, &message}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ": ";
        out += *part;
    }
    return out;
}

// Three plain records and a closing one with `more` = 7 count as 3 + 7 = 10.
std::size_t count_problems(const SceneProblems& problems) {
    std::size_t count = 0;
    for (const SceneProblem& p : problems) count += p.more > 0 ? p.more : 1;
    return count;
}

std::string object_path(const GameObject& object) { return "/" + object.path(); }

std::string shown_path(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (!ec && file.is_absolute()) {
        // Purely textual, so links are not resolved. From /w, /w/scenes/A.json becomes
        // scenes/A.json, while /x/A.json becomes ../x/A.json and is therefore shown as given.
        const std::filesystem::path relative = file.lexically_normal().lexically_relative(here);
        if (!relative.empty() && *relative.begin() != "..") return relative.string();
    }
    return file.string();
}

SceneFiles::SceneFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path SceneFiles::default_folder() { return HUNT_SOURCE_SCENES; }

bool SceneFiles::valid_name(std::string_view name) {
    // No dot or separator is allowed, so a name joined to a folder cannot lead out of it.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::filesystem::path SceneFiles::file_of(std::string_view scene) const {
    return folder_ / (std::string(scene) + ".json");
}

bool SceneFiles::exists(std::string_view scene) const {
    std::error_code ec;
    // The name check comes first, so an invalid name does not reach the disk; a failed lookup
    // counts as no file.
    return valid_name(scene) && std::filesystem::is_regular_file(file_of(scene), ec);
}

std::vector<std::string> SceneFiles::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing folder yields an empty list, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() == ".json" && valid_name(p.stem().string()) &&
            entry.is_regular_file(ec)) {
            out.push_back(p.stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool SceneFiles::build(std::string_view scene_name, Scene& scene, SceneProblems& problems) const {
    if (!valid_name(scene_name)) {
        problems.push_back({shown_path(folder_),
                            {},
                            {},
                            "\"" + std::string(scene_name) +
                                "\" is not a scene name (letters, digits and _ only)"});
        return false;
    }
    return build_file(file_of(scene_name), scene, problems);
}

namespace {

// Builds from the text, and keeps what a clean build did under `key` for the next load of the
// same files. `scene_file` is the scene's own file (no path for text handed in).
bool build_and_keep(scene_file::KeptFile scene_file, std::string_view json,
                    const std::string& shown_as, const std::filesystem::path& prefab_folder,
                    const std::string& key, Scene& scene, SceneProblems& problems) {
    // The caller's list may already hold records, so failure is judged by growth, not by
    // emptiness.
    const std::size_t before = problems.size();
    std::string error;
    const auto document = scene_file::parse_kept(shown_as, json, error);
    if (!document) {
        problems.push_back({shown_as, {}, {}, std::move(error)});
        return false;
    }
    auto kept = std::make_shared<scene_file::SceneTemplate>();
    scene_file::TemplateRecorder recorder(*kept);
    scene_file::Loader loader(shown_as, prefab_folder, scene, problems);
    loader.record_into(recorder);
    loader.load(*document);
    if (problems.size() != before || loader.problem_count() != 0) return false;
    // A recording that is not sound costs only the template; the scene itself is built, so the
    // result is still true.
    if (recorder.sound()) {
        scene_file.text.assign(json);
        kept->scene = std::move(scene_file);
        scene_file::keep_template(key, prefab_folder, std::move(kept));
    }
    return true;
}

}  // namespace

bool SceneFiles::build_file(const std::filesystem::path& file, Scene& scene,
                            SceneProblems& problems) {
    const std::filesystem::path prefab_folder = file.parent_path() / "prefabs";
    // The "file " and "text " prefixes keep a path and an equal `shown_as` from sharing a
    // template.
    const std::string key = "file " + file.string();
    if (const auto kept = scene_file::kept_template(key, prefab_folder, nullptr)) {
        return scene_file::replay(*kept, shown_path(file), scene, problems);
    }
    // Looked at before it is read: a change made after the read shows in a later stamp.
    scene_file::KeptFile scene_file{file, {}, scene_file::FileStamp::of(file)};
    std::string text;
    std::string why;
    if (!scene_file::read_file(file, text, why)) {
        problems.push_back({shown_path(file), {}, {}, std::move(why)});
        return false;
    }
    return build_and_keep(std::move(scene_file), text, shown_path(file), prefab_folder, key, scene,
                          problems);
}

bool SceneFiles::build_text(std::string_view json, const std::string& shown_as,
                            const std::filesystem::path& prefab_folder, Scene& scene,
                            SceneProblems& problems) {
    const std::string key = "text " + shown_as;
    // Different texts can come under one `shown_as`, so the text goes along with the key.
    if (const auto kept = scene_file::kept_template(key, prefab_folder, &json)) {
        return scene_file::replay(*kept, shown_as, scene, problems);
    }
    return build_and_keep({}, json, shown_as, prefab_folder, key, scene, problems);
}

SceneSource SceneFiles::source() const {
    // Folder and name are captured by value because the builder can run after the text behind the
    // view is gone. An empty builder means an unknown scene.
    return [folder = folder_](std::string_view name) -> SceneBuilder {
        SceneFiles files(folder);
        if (!files.exists(name)) return {};
        return [files, scene_name = std::string(name)](Scene& scene, std::string& error) {
            SceneProblems problems;
            if (files.build(scene_name, scene, problems)) return true;
            // front() needs a record, so whatever makes build() return false must have reported at
            // least one.
            error = problems.front().text();
            if (const std::size_t count = count_problems(problems); count > 1) {
                error += " (and " + std::to_string(count - 1) + " more; `hunt check` lists them)";
            }
            return false;
        };
    };
}

// --- designer rules -------------------------------------------------------------

namespace {

std::vector<std::pair<std::string, SceneRule>>& scene_rules() {
    // Created on first use, so a registration during static initialisation in another source file
    // finds it ready whatever the order.
    static std::vector<std::pair<std::string, SceneRule>> list;
    return list;
}

}  // namespace

void SceneRuleContext::report(const GameObject* object, std::string field,
                              std::string message) const {
    problems.push_back({file, object ? object_path(*object) : std::string(), std::move(field),
                        std::move(message)});
}

SceneRuleRegistration::SceneRuleRegistration(std::string name, SceneRule rule) {
    scene_rules().emplace_back(std::move(name), std::move(rule));
}

std::size_t run_scene_rules(const SceneRuleContext& context) {
    const std::size_t before = context.problems.size();
    for (const auto& [name, rule] : scene_rules()) rule(context);
    return context.problems.size() - before;
}

}  // namespace host
