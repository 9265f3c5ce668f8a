// `hunt script FILE...`: runs scenario scripts and ends with "N passed, N failed".
#include <iostream>
#include <memory>

#include "app/commands/command.h"
#include "app/script/script_runner.h"

namespace app {
namespace {

const CommandRegistration script_command(
    "script", "run scenario scripts; the last line says how many passed and failed",
    [](CLI::App& command, const GlobalOptions& options, int& exit_status) {
        // CLI11 fills this list while parsing, after this lambda has returned, so it lives on the
        // heap and the callback's copy of the pointer keeps it alive.
        auto files = std::make_shared<std::vector<std::filesystem::path>>();
        command.add_option("FILE", *files, "scenario scripts (.hunt)")
            ->required()
            ->type_name("FILE");
        // The global options are copied when the callback runs, by which time parsing has filled
        // them, not at registration.
        command.callback([&options, &exit_status, files] {
            ScriptOptions script;
            script.scenes = options.scenes;
            script.verbose = options.verbose;
            script.seed = options.seed;
            exit_status = run_scripts(*files, script, std::cout);
        });
    });

}  // namespace
}  // namespace app
