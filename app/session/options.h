#pragma once
// The options every `hunt` command shares, as a run sees them: which store, which scenes, how
// talkative, which seed. The commands declare them on the command line; a session opens what
// they name.

#include <filesystem>

namespace app {

// Options shared by every command.
struct GlobalOptions {
    std::filesystem::path store;   // empty: the default store in the user's data folder
    std::filesystem::path scenes;  // empty: the source tree's scenes/ folder
    bool verbose = false;
    unsigned seed = 1;
};

// The scenes folder the options name, or the source tree's.
std::filesystem::path scenes_folder(const GlobalOptions& options);

}  // namespace app
