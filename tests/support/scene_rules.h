#pragma once
// Runs the designer rules over a scene built in code, as `hunt check` runs them
// over a scene built from its file, and returns what they report.

#include <filesystem>
#include <string>
#include <vector>

#include "host/scene/scene_files.h"

namespace test_support {

// `folder` holds the scenes the rules may look for; `file` is the name
// problems are reported under.
inline std::vector<std::string> scene_rule_problems(const host::Scene& scene,
                                                    const std::filesystem::path& folder,
                                                    const std::string& file) {
    const host::SceneFiles files(folder);
    host::SceneProblems found;
    host::run_scene_rules({scene, files, file, found});
    std::vector<std::string> out;
    for (const auto& p : found) out.push_back(p.text());
    return out;
}

}  // namespace test_support
