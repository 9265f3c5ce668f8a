// `hunt play` and `hunt level`, run as the real program on the fixture game.

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/prefs_keys.h"
#include "host/store/prefs_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::ProgramOutcome;

const std::string kScenes = std::string(HUNT_TEST_DIR) + "/fixtures/runner";

class PlayCommand : public testing::Test {
protected:
    // Runs `hunt ARGS...` with the fixture scenes and the data folder inside the test's folder.
    // `on_line` sees each line of standard output as it comes, with the child's id.
    Outcome hunt(std::vector<std::string> args,
                 std::function<void(const std::string&, pid_t)> on_line = {},
                 std::vector<std::pair<std::string, std::string>> environment = {},
                 rlim_t file_size_cap = RLIM_INFINITY) {
        args.insert(args.begin(), {"--scenes", kScenes});
        test_support::ProgramOptions options;
        options.environment = std::move(environment);
        options.environment.emplace_back("XDG_DATA_HOME", (dir / "data").string());
        options.file_size_cap = file_size_cap;
        options.on_line = std::move(on_line);
        return test_support::run_program(HUNT_BINARY, std::move(args), dir.path(), options);
    }

    static std::vector<std::string> lines(const std::string& text) {
        return test_support::output_lines(text);
    }

    int stored_int(std::string_view key) {
        auto opening = host::PrefsFile::open(store);
        EXPECT_TRUE(opening.prefs) << opening.error;
        return opening.prefs ? opening.prefs->get_int(key) : -1;
    }

    test_support::TempDir dir;
    std::filesystem::path store = dir / "progress.db";
};

TEST_F(PlayCommand, WithoutADisplayTheBotPlaysHeadlessInstead) {
    test_support::ProgramOptions options;
    // No display of any kind, and no video driver asked for by name.
    options.environment = {{"XDG_DATA_HOME", (dir / "data").string()},
                           {"DISPLAY", ""},
                           {"WAYLAND_DISPLAY", ""},
                           {"SDL_VIDEODRIVER", ""},
                           // Mesa and libdbus keep allocations to the end, which the
                           // sanitizer build's leak checker would report as the program's.
                           {"ASAN_OPTIONS", "detect_leaks=0"}};
    const Outcome o = test_support::run_program(
        HUNT_BINARY, {"--scenes", kScenes, "--store", store.string(), "play", "--levels", "1"},
        dir.path(), options);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_NE(o.err.find("hunt: no window (there is no display); the bot plays headless instead\n"),
              std::string::npos)
        << o.err;
    const auto out = lines(o.out);
    ASSERT_EQ(out.size(), 2u) << o.out;
    EXPECT_TRUE(out[0].starts_with("level 1 complete in ")) << out[0];

    // Without a store named, the bot's levels go to a throwaway store, not the player's.
    const Outcome unnamed = test_support::run_program(
        HUNT_BINARY, {"--scenes", kScenes, "play", "--levels", "1"}, dir.path(), options);
    EXPECT_EQ(unnamed.status, 0) << unnamed.out << unnamed.err;
    EXPECT_NE(unnamed.err.find("the bot plays headless instead, on a throwaway store"),
              std::string::npos)
        << unnamed.err;
    EXPECT_TRUE(lines(unnamed.out).front().starts_with("level 1 complete in ")) << unnamed.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "hunt" / "progress.db"))
        << "the player's own progress was played into";

    // Asking for the window there is a usage error, said in one line.
    options.environment.push_back({"XDG_RUNTIME_DIR", dir.path().string()});
    const Outcome window = test_support::run_program(
        HUNT_BINARY, {"--scenes", kScenes, "play", "--window", "--autopilot"}, dir.path(), options);
    EXPECT_EQ(window.status, 2);
    EXPECT_EQ(window.err, "hunt: cannot open the window: there is no display\n");
    EXPECT_EQ(window.out, "");
}

TEST_F(PlayCommand, TwoRunsOfTwoLevelsGoOnFromTheSavedProgress) {
    const Outcome first = hunt({"--store", store.string(), "play", "--autopilot", "--levels", "2"});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    const auto a = lines(first.out);
    ASSERT_EQ(a.size(), 3u) << first.out;
    EXPECT_TRUE(a[0].starts_with("level 1 complete in ")) << a[0];
    EXPECT_TRUE(a[1].starts_with("level 2 complete in ")) << a[1];
    EXPECT_EQ(a[2], "2 of 20 levels complete");

    // Level 3 cannot be won (its giraffe is nowhere), level 4 then is never reached.
    const Outcome second =
        hunt({"--store", store.string(), "play", "--autopilot", "--levels", "2"});
    EXPECT_EQ(second.status, 1);
    const auto b = lines(second.out);
    ASSERT_EQ(b.size(), 5u) << second.out;
    EXPECT_TRUE(b[0].starts_with("level 3 failed after 5:")) << b[0];
    EXPECT_TRUE(b[2].ends_with("giving up after 3 attempts")) << b[2];
    EXPECT_EQ(b[3], "the autopilot stopped: level 3 failed 3 times");
    EXPECT_EQ(b[4], "2 of 20 levels complete");
    EXPECT_EQ(stored_int(prefs_keys::unlocking_no_pref), 3);
}

TEST_F(PlayCommand, TimingComesBeforeTheLastLine) {
    const Outcome o =
        hunt({"--store", store.string(), "play", "--autopilot", "--levels", "1", "--timing"});
    EXPECT_EQ(o.status, 0) << o.err;
    const auto l = lines(o.out);
    ASSERT_EQ(l.size(), 5u) << o.out;
    EXPECT_TRUE(l[1].starts_with("game time 0:")) << l[1];
    EXPECT_NE(l[1].find(" s), wall time "), std::string::npos) << l[1];
    EXPECT_TRUE(l[1].ends_with("x real time")) << l[1];
    EXPECT_NE(l[2].find(" frames, frame cost median "), std::string::npos) << l[2];
    EXPECT_NE(l[2].find(" us, 99th percentile "), std::string::npos) << l[2];
    EXPECT_TRUE(l[3].starts_with("peak memory ")) << l[3];
    EXPECT_EQ(l[4], "1 of 20 levels complete");
}

TEST_F(PlayCommand, ASignalEndsTheRunAndTheProgressStays) {
    // Frozen as soon as level 1 is reported, so the signal lands in the middle of the run.
    bool signalled = false;
    const Outcome o = hunt({"--store", store.string(), "play", "--autopilot"},
                           [&](const std::string& line, pid_t child) {
                               if (signalled || !line.starts_with("level 1 complete")) return;
                               signalled = true;
                               kill(child, SIGSTOP);
                               kill(child, SIGTERM);
                               kill(child, SIGCONT);
                           });
    ASSERT_TRUE(signalled) << o.out;
    EXPECT_EQ(o.status, 128 + SIGTERM) << o.out << o.err;
    const auto l = lines(o.out);
    ASSERT_GE(l.size(), 3u) << o.out;
    EXPECT_EQ(l[l.size() - 2], "stopped by signal 15; the progress is saved");
    EXPECT_TRUE(l.back().ends_with(" of 20 levels complete")) << l.back();
    EXPECT_GE(stored_int(prefs_keys::unlocking_no_pref), 2);
}

// A stop request at any commit of the store ends the run after that frame: when the store then
// holds level 1 complete, the run's output says so too.
TEST_F(PlayCommand, NoSignalCanHideASavedCompletionFromTheOutput) {
    int checked = 0;
    for (int commit = 1; commit <= 40; ++commit) {
        std::filesystem::remove(store);
        const Outcome o = hunt({"--store", store.string(), "play", "--autopilot", "--levels", "1"},
                               {}, {{"HUNT_KILL_AT_COMMIT", std::to_string(commit) + ":15"}});
        if (o.status == 0) break;  // past the run's last commit
        ASSERT_EQ(o.status, 128 + SIGTERM) << commit << ": " << o.out << o.err;
        ++checked;
        const bool saved = stored_int(prefs_keys::unlocking_no_pref) >= 2;
        EXPECT_EQ(o.out.find("level 1 complete") != std::string::npos, saved)
            << "stopped at commit " << commit << ":\n"
            << o.out;
    }
    EXPECT_GT(checked, 3);
}

// A scene that does not load is why the bot got stuck: its problem is the first line.
TEST_F(PlayCommand, ABrokenSceneSaysItsOwnProblemFirst) {
    const auto scenes = dir / "scenes";
    std::filesystem::copy(kScenes, scenes, std::filesystem::copy_options::recursive);
    std::string text = test_support::read_file(scenes / "CarChooseScene.json");
    const std::string good = "\"SoundSource\"";
    text.replace(text.find(good), good.size(), "\"SoundSauce\"");
    test_support::write_file(scenes / "CarChooseScene.json", text);
    const Outcome o = test_support::run_program(
        HUNT_BINARY,
        {"--scenes", scenes.string(), "--store", store.string(), "play", "--autopilot"},
        dir.path());
    EXPECT_EQ(o.status, 1);
    const auto l = lines(o.out);
    ASSERT_GE(l.size(), 2u) << o.out;
    EXPECT_TRUE(l[0].starts_with("the autopilot stopped: ")) << l[0];
    EXPECT_NE(l[0].find("CarChooseScene.json: "), std::string::npos) << l[0];
    EXPECT_NE(l[0].find("SoundSauce: unknown component type"), std::string::npos) << l[0];
    EXPECT_EQ(l[1], "then: the level grid never led on");  // where the bot was left
}

TEST_F(PlayCommand, LevelChecksItsArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"level", "0"}, "levels are numbered 1 to 20, not 0"},
        {{"level", "21"}, "levels are numbered 1 to 20, not 21"},
        {{"level", "2", "--weapon", "laser"},
         "the weapon screen offers no weapon \"laser\"; it offers: knife M19 Pickup_Sniper "
         "Pickup_M4 BOW"},
    };
    for (const Case& c : cases) {
        const Outcome o = hunt(c.args);
        EXPECT_EQ(o.status, 2) << c.error;
        EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
    }
}

TEST_F(PlayCommand, LevelPlaysOnATemporaryStoreUnlessGivenOne) {
    const Outcome o = hunt({"level", "2", "--weapon", "knife"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    const auto l = lines(o.out);
    ASSERT_EQ(l.size(), 1u) << o.out;
    EXPECT_TRUE(l[0].starts_with("level 2 complete in ")) << l[0];
    EXPECT_NE(l[0].find("(knife)"), std::string::npos) << l[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "hunt")) << "the default store was made";
}

TEST_F(PlayCommand, LevelOnASniperLevelPlaysWithTheSniper) {
    // A fresh wallet could not buy it; the store is given it as the game would have it.
    const Outcome o = hunt({"level", "4", "--weapon", "knife"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_TRUE(o.out.starts_with("level 4 complete in ")) << o.out;
    EXPECT_NE(o.out.find("(sniper): 1 zebra;"), std::string::npos) << o.out;
    EXPECT_NE(o.err.find("level 4 forces the sniper; it plays with Pickup_Sniper, not knife"),
              std::string::npos)
        << o.err;
}

TEST_F(PlayCommand, LevelUnlocksTheLevelAndTheWeaponInTheStoreGiven) {
    // The rifle costs more than a fresh wallet holds: the store is given it as a purchase would.
    const Outcome o = hunt({"--store", store.string(), "level", "2", "--weapon", "Pickup_M4"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("(m4)"), std::string::npos) << o.out;
    EXPECT_EQ(stored_int(prefs_keys::Item_Cash("Pickup_M4")), 1);
    // Level 2 was the highest unlocked one, so completing it unlocked level 3.
    EXPECT_EQ(stored_int(prefs_keys::unlocking_no_pref), 3);
}

}  // namespace
