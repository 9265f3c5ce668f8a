#pragma once
// Scenario scripts, the playtests behind `hunt script FILE...`; the language
// and this runner's choices are described in docs/scenario-scripts.md.
//
// Each file runs in a fresh world: every process-wide value reset
// (host::reset_process), an empty sound journal, a fresh empty store in a
// temporary file, frame time 1/60 s and the given seed.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class World;
}

namespace app {

// A script file's bytes at most: the longest playtest is about a hundredth of this.
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;

struct ScriptOptions {
    std::filesystem::path scenes;  // the scenes folder; `scenes DIR` in a script changes it
    bool verbose = false;          // print the host log as it happens
    unsigned seed = 1;
    long max_frames = 50'000'000;  // frames one file may run in all (fuzzing lowers it)
    // Called with the script's world once it stopped, passed or not (screenshots draw it).
    std::function<void(host::World&)> at_end;
};

// Runs one script; prints its failure, if any, as "FILE:LINE: ...". True when it passed.
bool run_script_file(const std::filesystem::path& file, const ScriptOptions& options,
                     std::ostream& out);
// The same for a script's text; `shown` names it in messages and `base` is the
// folder relative paths in it start from.
bool run_script_text(std::string_view text, const std::string& shown,
                     const std::filesystem::path& base, const ScriptOptions& options,
                     std::ostream& out);

// Runs every file, then prints "N passed, N failed"; returns 0 only when none failed.
int run_scripts(const std::vector<std::filesystem::path>& files, const ScriptOptions& options,
                std::ostream& out);

}  // namespace app
