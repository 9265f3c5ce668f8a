// The autopilot plays the real scene set (scenes/) from a fresh store, as `hunt play
// --autopilot` does, run as the real program.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot/weapon_chooser.h"
#include "app/autopilot/weapon_list.h"
#include "frontend/ResultScreen.h"
#include "frontend/WeaponScreen.h"
#include "game/prefs_keys.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs_file.h"
#include "support/temp_dir.h"

namespace {

struct Outcome {
    // Stays -1 when the program could not be started or did not exit normally, so a check for
    // status 0 fails in those cases too.
    int status = -1;
    std::vector<std::string> lines;
};

// `hunt --seed SEED --store STORE play --autopilot [--levels N]` on the source tree's scenes.
Outcome play(const std::filesystem::path& store, unsigned seed, int levels = 0) {
    // The command goes through the shell, so the quotes keep a store path with spaces in one
    // argument. Only standard output is captured; error output goes wherever the test's own goes.
    std::string command = std::string(HUNT_BINARY) + " --seed " + std::to_string(seed) +
                          " --store '" + store.string() + "' play --autopilot";
    // Zero leaves the option out, and the program then decides for itself how many levels to play.
    if (levels > 0) command += " --levels " + std::to_string(levels);
    Outcome outcome;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return outcome;
    // A line longer than the buffer arrives in several pieces, so the pieces are joined first and
    // split into lines only after the program has ended.
    char buffer[4096];
    std::string text;
    while (fgets(buffer, sizeof buffer, out)) text += buffer;
    // pclose waits for the program and returns a wait status, not an exit code. It has to be
    // unpacked, and death by a signal becomes -1.
    const int status = pclose(out);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) outcome.lines.push_back(line);
    return outcome;
}

struct LevelLine {
    int level = 0;
    std::string weapon;
    float coins = 0;
};

// Accepts only the line of a completed level, so a failed level shows up as a parse failure. The
// whole line must match, and the time must be in minutes and seconds, so a level of an hour or
// more is rejected as well. On failure the output is left untouched.
bool parse(const std::string& line, LevelLine& out) {
    // Static, so the pattern is compiled once and not again for each line.
    static const std::regex form(
        R"(level (\d+) complete in \d+:\d\d game time \(([a-z0-9_]+)\): .+; coins (\d+(\.\d+)?))");
    std::smatch m;
    if (!std::regex_match(line, m, form)) return false;
    out = {std::stoi(m[1]), m[2], std::stof(m[3])};
    return true;
}

TEST(WholeGame, TheAutopilotCompletesAllTwentyLevelsInOrderFromAFreshStore) {
    test_support::TempDir dir;
    const auto store = dir / "progress.db";
    const Outcome o = play(store, 1);
    ASSERT_EQ(o.status, 0);
    // Twenty level lines and the summary. An extra line, such as one for a failed attempt, would
    // break the count.
    ASSERT_EQ(o.lines.size(), 21u);
    EXPECT_EQ(o.lines.back(), "20 of 20 levels complete");

    std::string error;
    // Prices are read from the scene files, so the expected balance follows the scenes when a cost
    // changes there.
    const std::vector<app::WeaponItem> items =
        app::weapon_items(host::SceneFiles::default_folder(), error);
    ASSERT_FALSE(items.empty()) << error;
    // Weapons that are not sold for coins count as free. An unknown word is reported with
    // ADD_FAILURE because the ASSERT macros return without a value and cannot be used in a lambda
    // that returns a float.
    auto price = [&](const std::string& word) {
        for (const auto& item : items) {
            if (app::WeaponChooser::names(word, item.name))
                return item.unlock == ItemButton::coins ? item.cost : 0.f;
        }
        ADD_FAILURE() << "no weapon \"" << word << "\" on the weapon screen";
        return 0.f;
    };

    // Each result screen pays its level's coins while the balance is below the gate; a weapon
    // is paid for the first time it is played with. A fresh store starts with 1000.
    float coins = 1000;
    // Seeding the set with these two means they are never charged for.
    std::set<std::string> owned{"knife", "m19"};
    for (int level = 1; level <= 20; ++level) {
        LevelLine line;
        ASSERT_TRUE(parse(o.lines[static_cast<std::size_t>(level - 1)], line))
            << o.lines[static_cast<std::size_t>(level - 1)];
        EXPECT_EQ(line.level, level);
        if (WeaponScreen::forces_sniper(level)) {
            EXPECT_EQ(line.weapon, "sniper") << level;
        }
        // insert reports true only for a word not yet in the set, so a weapon is charged once. The
        // charge comes before the gate test on purpose: a purchase can bring the balance below the
        // gate and so earn the payout of the same level.
        if (owned.insert(line.weapon).second) coins -= price(line.weapon);
        if (coins < ResultScreen::kPayoutGate) coins += ResultScreen::payout(level);
        EXPECT_EQ(line.coins, coins) << "level " << level;
    }

    // The program has exited by now, so these values come from what it left in the store file, not
    // from its printed lines.
    auto opening = host::PrefsFile::open(store);
    ASSERT_TRUE(opening.prefs) << opening.error;
    EXPECT_EQ(opening.prefs->get_int(prefs_keys::unlocking_no_pref), 20);
    EXPECT_EQ(opening.prefs->get_float(prefs_keys::TotalCoins), coins);
    EXPECT_EQ(opening.prefs->get_string(prefs_keys::LevelEnd), "complete");
}

TEST(WholeGame, TwoLevelsARunGoOnAcrossRunsOnOneStore) {
    test_support::TempDir dir;
    // The path is fixed outside the loop, so the second run picks up the progress of the first.
    const auto store = dir / "progress.db";
    for (int run = 0; run < 2; ++run) {
        const Outcome o = play(store, 3, 2);
        ASSERT_EQ(o.status, 0);
        ASSERT_EQ(o.lines.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            LevelLine line;
            ASSERT_TRUE(parse(o.lines[static_cast<std::size_t>(i)], line)) << o.lines[0];
            // Run 0 gives levels 1 and 2. Run 1 gives 2 * 1 + 0 + 1 = 3 and then 4.
            EXPECT_EQ(line.level, 2 * run + i + 1);
        }
        EXPECT_EQ(o.lines[2], std::to_string(2 * run + 2) + " of 20 levels complete");
    }
    auto opening = host::PrefsFile::open(store);
    ASSERT_TRUE(opening.prefs) << opening.error;
    // Four levels are done, and the key holds the next playable level, so it reads 5.
    EXPECT_EQ(opening.prefs->get_int(prefs_keys::unlocking_no_pref), 5);
}

}  // namespace
