// `hunt play --record` and `hunt replay`, run as the real program.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::ProgramOutcome;

// Records runs of the bot with `hunt play --record`, plays the files back with `hunt replay`, and
// checks status, output and the files left. record_three_levels() sets up most of the tests: it
// leaves the record and played.db on disk and the printed lines in `played`, so it must run before
// those are used. The tests then replay the record as it is, spoil its bytes, or point the replay
// at a store that exists. One records on the scenes named here and replays without naming them, to
// get a mismatch.
const std::string kFixtureScenes = std::string(HUNT_TEST_DIR) + "/fixtures/runner";

class ReplayCommand : public testing::Test {
protected:
    Outcome hunt(std::vector<std::string> args) {
        test_support::ProgramOptions options;
        // A run given no `--store` keeps its data inside the temporary folder, away from the
        // user's own.
        options.environment = {{"XDG_DATA_HOME", (dir / "data").string()}};
        return test_support::run_program(HUNT_BINARY, std::move(args), dir.path(), options);
    }
    static std::vector<std::string> lines(const std::string& text) {
        return test_support::output_lines(text);
    }
    // A seeded run of the bot through three levels of the game, recorded.
    void record_three_levels() {
        const Outcome o = hunt({"--store", (dir / "played.db").string(), "--seed", "7", "play",
                                "--autopilot", "--levels", "3", "--record", record.string()});
        // A failed ASSERT returns from this helper only, so the calling test would go on without a
        // usable record.
        ASSERT_EQ(o.status, 0) << o.out << o.err;
        played = lines(o.out);
        // One line for each of the three levels and a closing one; the tests index `played` on the
        // strength of this count.
        ASSERT_EQ(played.size(), 4u) << o.out;
    }

    test_support::TempDir dir;
    std::filesystem::path record = dir / "run.rec";
    std::vector<std::string> played;
};

TEST_F(ReplayCommand, AThreeLevelRunReplaysToTheSameEnd) {
    record_three_levels();
    const Outcome o = hunt({"replay", record.string()});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    const auto out = lines(o.out);
    // The first three lines must match the bot's; the fourth is the replay's own verdict and is
    // checked apart.
    ASSERT_EQ(out.size(), 4u) << o.out;
    // The bot's lines and the replay's are the same levels, kills, times and coins.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(out[i], played[i]);
    EXPECT_TRUE(
        out[3].starts_with("the replay of " + record.string() + " reached the recorded end: "))
        << out[3];
    EXPECT_EQ(o.err, "");
}

TEST_F(ReplayCommand, ABadRecordIsRefusedInOneLineAndNothingIsWritten) {
    record_three_levels();
    const std::string good = test_support::read_file(record);
    std::string altered = good;
    // Flipping one bit always changes the byte and keeps the file's length, so the record is
    // damaged but not short.
    altered[good.size() / 2] = static_cast<char>(altered[good.size() / 2] ^ 0x40);
    const std::pair<std::string, std::string> cases[] = {
        {good.substr(0, good.size() * 2 / 3), "cut short"},
        {altered, "is damaged"},
        {test_support::read_file(dir / "played.db"), "not a hunt record"},
    };
    for (const auto& [bytes, expected] : cases) {
        const auto bad = dir / "bad.rec";
        test_support::write_file(bad, bytes);
        // Named but not created here: a refused record must not leave even an empty store behind.
        const auto store = dir / "replayed.db";
        const Outcome o = hunt({"--store", store.string(), "replay", bad.string()});
        EXPECT_EQ(o.status, 2) << expected;
        EXPECT_EQ(o.out, "");
        const auto err = lines(o.err);
        ASSERT_EQ(err.size(), 1u) << o.err;
        EXPECT_TRUE(err[0].starts_with("hunt: " + bad.string() + ": at byte ")) << err[0];
        EXPECT_NE(err[0].find(expected), std::string::npos) << err[0];
        EXPECT_FALSE(std::filesystem::exists(store)) << expected;
    }
    const Outcome missing = hunt({"replay", (dir / "none.rec").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "hunt: " + (dir / "none.rec").string() +
                               ": cannot be read: No such file or directory\n");
}

TEST_F(ReplayCommand, ARunOnOtherScenesIsCaught) {
    const Outcome o = hunt({"--scenes", kFixtureScenes, "--store", (dir / "played.db").string(),
                            "play", "--autopilot", "--levels", "1", "--record", record.string()});
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const Outcome replayed = hunt({"replay", record.string()});
    // Status 1, not the 2 of an unreadable record: the file is sound, but the scenes it is played
    // on differ.
    EXPECT_EQ(replayed.status, 1) << replayed.out;
    EXPECT_NE(replayed.err.find("differ from those " + record.string() + " was recorded with"),
              std::string::npos)
        << replayed.err;
    EXPECT_NE(replayed.out.find("the replay of " + record.string()), std::string::npos);
    // The replay still reports on standard output, but must not claim to have reached the recorded
    // end.
    EXPECT_EQ(replayed.out.find("reached the recorded end"), std::string::npos) << replayed.out;
}

TEST_F(ReplayCommand, AReplayNeverPlaysOnAnExistingStore) {
    record_three_levels();
    // played.db was made by the recording run, so it already holds progress that a replay would
    // change.
    const Outcome o = hunt({"--store", (dir / "played.db").string(), "replay", record.string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("exists; a replay plays on a store of its own"), std::string::npos)
        << o.err;
    // The same command with a path that does not exist yet succeeds and creates the store there.
    const auto fresh = dir / "fresh.db";
    const Outcome ok = hunt({"--store", fresh.string(), "replay", record.string()});
    EXPECT_EQ(ok.status, 0) << ok.out << ok.err;
    EXPECT_TRUE(std::filesystem::exists(fresh));
}

}  // namespace
