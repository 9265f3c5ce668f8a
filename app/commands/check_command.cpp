// `hunt check [FILE...]`: every check a scene load makes, plus the designer
// rules, over the named scene files or every one in the scenes folder.
#include <algorithm>
#include <iostream>
#include <memory>

#include "app/commands/check.h"
#include "app/commands/command.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"

namespace app {

int check_scenes(const std::vector<std::filesystem::path>& files_given,
                 const std::filesystem::path& folder, std::ostream& out) {
    std::vector<std::filesystem::path> files = files_given;
    host::SceneProblems problems;
    if (files.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            out << host::shown_path(folder) << ": no such folder of scene files\n";
            return 1;
        }
        // Every .json file, so a misnamed one (which no scene name can reach) is reported too.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
    }
    host::World world;
    for (const auto& file : files) {
        const std::string shown = host::shown_path(file);
        const std::string name = file.stem().string();
        if (file.parent_path().filename() == "prefabs") {
            problems.push_back(
                {shown, {}, {}, "is a prefab file; check the scene files that use it"});
            continue;
        }
        if (file.extension() != ".json" || !host::SceneFiles::valid_name(name)) {
            problems.push_back(
                {shown, {}, {}, "a scene file is named NAME.json, NAME of letters, digits and _"});
            continue;
        }
        host::Scene scene(world, name);
        // The designer rules may rely on what loading guarantees, so they run on clean scenes.
        if (host::SceneFiles::build_file(file, scene, problems)) {
            const host::SceneFiles siblings(file.parent_path());
            host::run_scene_rules({scene, siblings, shown, problems});
        }
    }
    for (const auto& problem : problems) out << problem.text() << "\n";
    const std::size_t count = host::count_problems(problems);
    out << files.size() << (files.size() == 1 ? " scene file" : " scene files") << " checked, "
        << count << (count == 1 ? " problem" : " problems") << "\n";
    return problems.empty() ? 0 : 1;
}

namespace {

const CommandRegistration check_command(
    "check", "check scene files: every scene in the scenes folder, or the files named",
    [](CLI::App& command, const GlobalOptions& options, int& exit_status) {
        auto files = std::make_shared<std::vector<std::filesystem::path>>();
        command.add_option("FILE", *files, "scene files to check")->type_name("FILE");
        command.callback([&options, &exit_status, files] {
            exit_status = check_scenes(*files, scenes_folder(options), std::cout);
        });
    });

}  // namespace
}  // namespace app
