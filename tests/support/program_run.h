#pragma once
// Runs a program as a child process, the way a shell would, for the tests of the `hunt`
// commands: its standard output comes back line by line as it is written, its standard error
// once it has ended.

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace test_support {

struct ProgramOutcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

struct ProgramOptions {
    // Set in the child's environment before it starts.
    std::vector<std::pair<std::string, std::string>> environment;
    // Bytes any file the child writes may grow to; a write past it fails (SIGXFSZ is ignored).
    rlim_t file_size_cap = RLIM_INFINITY;
    // Bytes of address space the child may map (a program that would take more fails to
    // allocate), and the seconds it may run before SIGALRM ends it (0: no end).
    rlim_t memory_cap = RLIM_INFINITY;
    unsigned seconds = 0;
    // Sees each line of standard output as it comes, without its line break, with the child's id.
    std::function<void(const std::string& line, pid_t child)> on_line;
};

// Runs `program` with `args` (the program's own name is added as the first); `scratch` is a
// folder the standard error is collected in.
inline ProgramOutcome run_program(const std::string& program, std::vector<std::string> args,
                                  const std::filesystem::path& scratch,
                                  const ProgramOptions& options = {}) {
    args.insert(args.begin(), program);
    const std::filesystem::path err_file = scratch / "stderr";
    int out_pipe[2];
    if (pipe(out_pipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : options.environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (options.file_size_cap != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);  // kept across exec
            const rlimit cap{options.file_size_cap, options.file_size_cap};
            setrlimit(RLIMIT_FSIZE, &cap);
        }
        if (options.memory_cap != RLIM_INFINITY) {
            const rlimit cap{options.memory_cap, options.memory_cap};
            setrlimit(RLIMIT_AS, &cap);
        }
        if (options.seconds) alarm(options.seconds);  // kept across exec
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out_pipe[1], 1);
        dup2(err, 2);
        close(out_pipe[0]);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    ProgramOutcome outcome;
    FILE* from_child = fdopen(out_pipe[0], "r");
    char* line = nullptr;
    size_t capacity = 0;
    for (ssize_t n; (n = getline(&line, &capacity, from_child)) > 0;) {
        outcome.out.append(line, static_cast<std::size_t>(n));
        if (options.on_line) {
            const std::size_t length = static_cast<std::size_t>(n) - (line[n - 1] == '\n');
            options.on_line(std::string(line, length), pid);
        }
    }
    free(line);
    fclose(from_child);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.err = read_file(err_file);
    return outcome;
}

// The lines of a program's output, without their line ends.
inline std::vector<std::string> output_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace test_support
