// The saved progress no crash can split: the real program, killed right after each commit of
// the store in turn, must leave progress the game held at the end of some frame of the same run
// without a kill (a frame ends with every action it started finished).
//
// The suite plays one level from a fresh store, and one level that makes the weapon screen buy
// the rifle by itself; scripts/crash-test sets HUNT_CRASH_LEVELS for a whole run from a fresh
// store (0: all twenty) and prints the figures.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/session/store_access.h"
#include "host/store/prefs_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The store's content as listing lines, sorted by key: one text per state.
using State = std::string;

struct Trace {
    std::vector<State> frames;  // the values after every frame that changed them
    int commits = 0;
};

Trace read_trace(const std::filesystem::path& file) {
    Trace trace;
    std::istringstream in(test_support::read_file(file));
    State* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line == "frame" || line == "open") {
            trace.frames.emplace_back();
            current = &trace.frames.back();
        } else if (line.starts_with("commit ")) {
            trace.commits = std::atoi(line.c_str() + 7);
            current = nullptr;
        } else if (current) {
            *current += line + '\n';
        }
    }
    return trace;
}

// What the file holds, read as a fresh copy of the game would; a warning (a file set aside)
// fails the check.
State saved_state(const std::filesystem::path& store, std::string& warning) {
    auto opening = host::PrefsFile::open(
        store, [&warning](std::string_view message) { warning += std::string(message) + '\n'; },
        host::PrefsFile::Mode::existing);
    if (!opening.prefs) return "cannot open: " + opening.error;
    State state;
    for (const auto& [key, value] : opening.prefs->values()) {
        state += app::listing_line(key, value) + '\n';
    }
    return state;
}

// Where a run starts: a fresh store, or one that leads the bot through a given purchase.
struct Start {
    const char* name;
    void (*prepare)(host::Prefs&);
    int levels;  // 0: HUNT_CRASH_LEVELS decides (1 in the suite)
};

const Start kStarts[] = {
    {"a fresh store", [](host::Prefs&) {}, 0},
    // Level 4 forces the sniper: the weapon screen buys it by itself, charging 1500 coins.
    {"a sniper level with coins for the rifle and no rifle",
     [](host::Prefs& p) {
         p.set_int("First__Time_Cash", 1);
         p.set_float("TotalCoins", 2000);
         p.set_int("unlocking_no_pref", 4);
     },
     1},
};

void PrintTo(const Start& start, std::ostream* out) { *out << start.name; }

class CrashPoints : public testing::TestWithParam<Start> {
protected:
    // Copies the prepared store to `store` (nothing for a fresh one) and plays on it.
    test_support::ProgramOutcome hunt(const std::filesystem::path& store,
                                      std::vector<std::pair<std::string, std::string>> env) {
        if (std::filesystem::exists(prepared)) std::filesystem::copy_file(prepared, store);
        std::vector<std::string> args = {"--store", store.string(), "play", "--autopilot"};
        if (levels > 0) args.insert(args.end(), {"--levels", std::to_string(levels)});
        test_support::ProgramOptions options;
        options.environment = std::move(env);
        options.environment.emplace_back("XDG_DATA_HOME", (dir / "data").string());
        return test_support::run_program(HUNT_BINARY, args, dir.path(), options);
    }

    int levels = 1;
    test_support::TempDir dir;
    std::filesystem::path prepared = dir / "prepared.db";
};

TEST_P(CrashPoints, EveryCommitOfARunLeavesProgressTheGameCouldHaveReached) {
    const Start& start = GetParam();
    levels = start.levels;
    if (const char* given = std::getenv("HUNT_CRASH_LEVELS"); given && start.levels == 0) {
        levels = std::atoi(given);
    } else if (levels == 0) {
        levels = 1;
    }
    {
        host::MemoryPrefs probe;
        start.prepare(probe);
        if (!probe.values().empty()) {
            auto opening = host::PrefsFile::open(prepared);
            ASSERT_TRUE(opening.prefs) << opening.error;
            start.prepare(*opening.prefs);
            ASSERT_TRUE(opening.prefs->save());
        }
    }
    const std::filesystem::path trace_file = dir / "trace";
    const auto reference = hunt(dir / "reference.db", {{"HUNT_STORE_TRACE", trace_file.string()}});
    ASSERT_EQ(reference.status, 0) << reference.out << reference.err;
    const Trace trace = read_trace(trace_file);
    ASSERT_GT(trace.commits, 0) << test_support::read_file(trace_file);
    const std::set<State> reachable(trace.frames.begin(), trace.frames.end());

    int unreachable = 0;
    for (int n = 1; n <= trace.commits; ++n) {
        const std::filesystem::path store = dir / ("kill-" + std::to_string(n) + ".db");
        const auto killed = hunt(store, {{"HUNT_KILL_AT_COMMIT", std::to_string(n)}});
        ASSERT_EQ(killed.status, 128 + SIGKILL) << "commit " << n << ": " << killed.out;
        std::string warning;
        const State state = saved_state(store, warning);
        EXPECT_EQ(warning, "") << "commit " << n;
        if (!reachable.count(state)) {
            ++unreachable;
            ADD_FAILURE() << "killed after commit " << n << " of " << trace.commits
                          << ", the store holds a state no frame of the run ended with:\n"
                          << state;
        }
        std::filesystem::remove(store);
    }
    std::cout << "crash points from " << start.name << ": " << trace.commits
              << " kill points (every commit of "
              << (levels > 0 ? std::to_string(levels) + " level(s)" : std::string("the whole run"))
              << "), " << unreachable << " left a state the game could not have reached\n";
}

INSTANTIATE_TEST_SUITE_P(Starts, CrashPoints, testing::ValuesIn(kStarts));

}  // namespace
