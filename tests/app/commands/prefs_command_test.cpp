// `hunt prefs`, run as the real program.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

#include "host/store/prefs_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::ProgramOutcome;

// Every command here is a separate run of the built program, judged by its exit status, standard
// output and standard error. Runs of one test share only the files in its temporary folder, so a
// value read by a later command has really been through the store. A test that opens store_ itself
// must not hold it while a command is meant to succeed, because a store in use is refused.
class PrefsCommand : public testing::Test {
protected:
    // Runs `hunt --store STORE ARGS...` (without --store when `with_store` is false).
    Outcome hunt(std::vector<std::string> args, bool with_store = true,
                 std::vector<std::pair<std::string, std::string>> environment = {},
                 rlim_t file_size_cap = RLIM_INFINITY) {
        // The option goes in front of the command word. Tests that bring their own --store, or
        // want the default store, pass false.
        if (with_store) args.insert(args.begin(), {"--store", store_.string()});
        test_support::ProgramOptions options;
        options.environment = std::move(environment);
        options.file_size_cap = file_size_cap;
        return test_support::run_program(HUNT_BINARY, std::move(args), dir_.path(), options);
    }

    // Declared before store_, whose path is built from it.
    test_support::TempDir dir_;
    // Only a path: no file exists here until a command or a test creates it.
    std::filesystem::path store_ = dir_ / "progress.db";
};

TEST_F(PrefsCommand, SetValuesReadBackAndListSortedWithTheirTypes) {
    // Written in unsorted order, so that the sorted listing below cannot come from the order of
    // writing. The tab inside the last value is there to test the listing's escaping.
    const std::vector<std::vector<std::string>> writes = {
        {"prefs", "set", "Level", "int", "7"},
        {"prefs", "set", "TotalCoins", "float", "1500.5"},
        {"prefs", "set", "SelectedCArs", "string", "Pickup_Sniper"},
        {"prefs", "set", "First__Time_Cash", "int", "1"},
        {"prefs", "set", "unlocking_no_pref", "int", "-3"},
        {"prefs", "set", "Game Type", "string", "tab\there"},
    };
    for (const auto& args : writes) {
        const Outcome run = hunt(args);
        EXPECT_EQ(run.status, 0) << args[2] << ": " << run.err;
        EXPECT_EQ(run.err, "");
    }

    // A value of the type asked is printed; an absent key or one of another type says so and
    // fails, where the game itself would quietly read 0, 0 or "".
    struct Read {
        const char* key;
        const char* type;
        const char* printed;
        const char* said;  // on standard error
    };
    // The last row asks for "level" after "Level" was set: keys differ by case.
    const Read reads[] = {
        {"Level", "int", "7\n", ""},
        {"TotalCoins", "float", "1500.5\n", ""},
        {"SelectedCArs", "string", "Pickup_Sniper\n", ""},
        {"unlocking_no_pref", "int", "-3\n", ""},
        {"Level", "float", "", "hunt prefs: \"Level\" is stored as int, not float\n"},
        {"TotalCoins", "int", "", "hunt prefs: \"TotalCoins\" is stored as float, not int\n"},
        {"Level", "string", "", "hunt prefs: \"Level\" is stored as int, not string\n"},
        {"level", "int", "", "hunt prefs: \"level\" is not set\n"},
    };
    for (const auto& r : reads) {
        const Outcome run = hunt({"prefs", "get", r.key, r.type});
        // The expected status follows from the message: a row with text in said must exit with 1,
        // a row with an empty one with 0.
        EXPECT_EQ(run.status, *r.said ? 1 : 0) << r.key << " as " << r.type;
        EXPECT_EQ(run.out, r.printed) << r.key << " as " << r.type;
        EXPECT_EQ(run.err, r.said) << r.key << " as " << r.type;
    }

    const Outcome list = hunt({"prefs", "list"});
    EXPECT_EQ(list.status, 0) << list.err;
    // Capitals sort before small letters, so "TotalCoins" precedes "unlocking_no_pref". Tabs
    // separate the columns, so a tab within a value is printed as a backslash and a t, which keeps
    // each entry at three columns.
    EXPECT_EQ(list.out,
              "First__Time_Cash\tint\t1\n"
              "Game Type\tstring\ttab\\there\n"
              "Level\tint\t7\n"
              "SelectedCArs\tstring\tPickup_Sniper\n"
              "TotalCoins\tfloat\t1500.5\n"
              "unlocking_no_pref\tint\t-3\n");

    // Read straight from the file, the string holds a real tab, so the escape belongs to the
    // listing and not to what is stored. 1500.5 has an exact float form, which makes the plain
    // comparison valid.
    auto prefs = host::PrefsFile::open(store_).prefs;
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->get_float("TotalCoins"), 1500.5f);
    EXPECT_EQ(prefs->get_string("Game Type"), "tab\there");
}

TEST_F(PrefsCommand, ABadTypeWordOrValueIsRefusedWithStatus2AndNothingIsWritten) {
    // A known value to start from: any refused command that wrote after all would change the
    // listing at the end.
    ASSERT_EQ(hunt({"prefs", "set", "Level", "int", "5"}).status, 0);
    // The numbers must be used up to the last character, with no leading space, and must fit:
    // 99999999999 is too large for a 32-bit int and 1e99 for a float. "nan" and "inf" are refused
    // too, although common parsers accept them. The type word has to match exactly, for get as
    // well as set.
    const std::vector<std::vector<std::string>> refused = {
        {"set", "Level", "integer", "6"},  {"set", "Level", "Int", "6"},
        {"set", "Level", "", "6"},         {"get", "Level", "double"},
        {"set", "Level", "int", "12x"},    {"set", "Level", "int", "abc"},
        {"set", "Level", "int", "6.0"},    {"set", "Level", "int", ""},
        {"set", "Level", "int", " 6"},     {"set", "Level", "int", "99999999999"},
        {"set", "Level", "float", "abc"},  {"set", "Level", "float", "1.5x"},
        {"set", "Level", "float", "nan"},  {"set", "Level", "float", "inf"},
        {"set", "Level", "float", "1e99"}, {"set", "Level", "float", ""},
    };
    for (const auto& args : refused) {
        std::vector<std::string> command{"prefs"};
        command.insert(command.end(), args.begin(), args.end());
        const Outcome run = hunt(command);
        // The get row has no value, so its fourth entry must not be read.
        const std::string shown = args[2] + " " + (args.size() > 3 ? args[3] : "");
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_NE(run.err.find("hunt prefs: "), std::string::npos) << shown << ": " << run.err;
        EXPECT_EQ(run.out, "") << shown;
    }
    EXPECT_EQ(hunt({"prefs", "list"}).out, "Level\tint\t5\n");
}

// A mistyped path must not become an empty store: the reading commands say there is none and
// leave the folder as it was; an empty path is a usage error, not the default store.
TEST_F(PrefsCommand, ReadingAStoreThatDoesNotExistSaysSoAndCreatesNothing) {
    // The parent folder is missing as well, so creating even that much would be noticed below.
    const auto missing = dir_ / "typo" / "progres.db";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    // A missing store gives status 1 and an empty path status 2. The play row shows that the empty
    // path is refused outside the prefs commands too.
    const Case cases[] = {
        {{"--store", missing.string(), "prefs", "list"}, 1, "there is no saved progress at "},
        {{"--store", missing.string(), "prefs", "get", "Level", "int"},
         1,
         "there is no saved progress at "},
        {{"--store", "", "prefs", "list"}, 2, "an empty path names no store"},
        {{"--store", "", "prefs", "set", "Level", "int", "3"}, 2, "an empty path names no store"},
        {{"--store", "", "play", "--autopilot"}, 2, "an empty path names no store"},
    };
    // This folder does not exist yet. A command that fell back to the default store and created it
    // would leave the folder behind, which the last check catches.
    const auto data = dir_ / "data";
    for (const Case& c : cases) {
        const Outcome run = hunt(c.args, false, {{"XDG_DATA_HOME", data}});
        EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(PrefsCommand, WithoutStoreOptionTheUsersDataFolderIsUsed) {
    const auto data = dir_ / "data";
    const Outcome run =
        hunt({"prefs", "set", "rate", "int", "1"}, false, {{"XDG_DATA_HOME", data}});
    ASSERT_EQ(run.status, 0) << run.err;
    // The default store is hunt/progress.db below XDG_DATA_HOME. The value is what proves it: an
    // absent key would read as 0.
    auto prefs = host::PrefsFile::open(data / "hunt" / "progress.db").prefs;
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->get_int("rate"), 1);
}

TEST_F(PrefsCommand, AStoreInUseIsRefusedWithStatus1) {
    // The variable keeps the store open while the command runs; letting go of it earlier would let
    // the command succeed. Even listing needs the store to itself.
    auto held = host::PrefsFile::open(store_).prefs;
    ASSERT_TRUE(held);
    const Outcome run = hunt({"prefs", "list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "hunt: the saved progress at " + store_.string() +
                           " is in use by another copy of the game; close that copy first\n");
}

TEST_F(PrefsCommand, ASaveThatFailsGivesStatus1AndSaysTheChangeIsLost) {
    ASSERT_EQ(hunt({"prefs", "set", "Level", "int", "5"}).status, 0);
    // The value alone is 100000 bytes and the file may grow to only 65536, so the save cannot
    // succeed.
    const Outcome run =
        hunt({"prefs", "set", "big", "string", std::string(100000, 'x')}, true, {}, 64 * 1024);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("hunt: could not save the progress to " + store_.string()),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("is lost"), std::string::npos) << run.err;
    // Only the failed change is gone; the value saved before it is still readable.
    EXPECT_EQ(hunt({"prefs", "list"}).out, "Level\tint\t5\n");
}

TEST_F(PrefsCommand, ADamagedStoreIsReportedAndSetAside) {
    test_support::write_file(store_, "not a database at all");
    const Outcome run = hunt({"prefs", "list"});
    // Damage is reported on standard error but does not fail the command, which goes on with an
    // empty store.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("hunt: the saved progress at " + store_.string() + " is damaged"),
              std::string::npos)
        << run.err;
    // The first run moved the damaged file out of the way, so the second finds nothing to complain
    // about.
    EXPECT_EQ(hunt({"prefs", "list"}).err, "") << "reported once, not at every start";
}

}  // namespace
