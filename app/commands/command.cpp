/*
 * Gathers subcommands as static CommandRegistration objects are constructed, then builds one
 * parser from them and runs the chosen one. The work happens inside cli.parse, where the
 * subcommand's callback fires and leaves its result in exit_status.
 */
#include "app/commands/command.h"

#include <iostream>
#include <vector>

namespace app {
namespace {

struct Entry {
    std::string name;
    std::string description;
    CommandSetup setup;
};

// A function-local static is built on first use, so a registration in another source file can add
// to the list whatever order the files are initialized in.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

CommandRegistration::CommandRegistration(std::string name, std::string description,
                                         CommandSetup setup) {
    entries().push_back({std::move(name), std::move(description), std::move(setup)});
}

int run(int argc, char** argv) {
    CLI::App cli{
        "hunt: a hunting game, played by hand in a window, or by a bot in a window or headless, "
        "or by scenario scripts"};
    cli.set_version_flag("--version", std::string("hunt ") + HUNT_VERSION);
    cli.require_subcommand(0, 1);

    GlobalOptions options;
    // An empty path is refused rather than read as "the default store": a script whose variable
    // came out empty must not play on, or list, the player's own progress.
    cli.add_option("--store", options.store, "the saved-progress file to use")
        ->type_name("PATH")
        ->check([](const std::string& path) {
            return path.empty() ? std::string("an empty path names no store") : std::string();
        });
    cli.add_option("--scenes", options.scenes, "the folder of scene files to use")
        ->type_name("DIR");
    cli.add_flag("--verbose", options.verbose, "print the host log as it happens");
    cli.add_option("--seed", options.seed, "random seed")->type_name("N");

    int exit_status = 0;
    for (auto& entry : entries()) {
        CLI::App* command = cli.add_subcommand(entry.name, entry.description);
        // Lets global options follow the subcommand's name: `hunt play --seed 7` hands --seed up
        // to cli.
        command->fallthrough();
        // Callbacks keep references to options and exit_status, so both must outlive the parse.
        entry.setup(*command, options, exit_status);
    }

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = cli.exit(error);
        // --help and --version also arrive as ParseError, with status 0; CLI11's other codes
        // become 2, the usage error.
        return status == 0 ? 0 : 2;
    }
    if (cli.get_subcommands().empty()) {
        std::cout << cli.help();
        return 0;
    }
    return exit_status;
}

}  // namespace app
