#pragma once
// Subcommands of `hunt` register themselves from their own source files, so
// each command lives next to what it needs and main.cpp stays small.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <string>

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

// Builds a subcommand: declares its options on `command` and sets its
// callback. The callback stores the command's exit status in `exit_status`.
using CommandSetup =
    std::function<void(CLI::App& command, const GlobalOptions& options, int& exit_status)>;

struct CommandRegistration {
    CommandRegistration(std::string name, std::string description, CommandSetup setup);
};

// Runs the program; returns its exit status.
int run(int argc, char** argv);

}  // namespace app
