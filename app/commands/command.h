#pragma once
// Subcommands of `hunt` register themselves from their own source files, so
// each command lives next to what it needs and main.cpp stays small.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <string>

#include "app/session/options.h"

namespace app {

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
