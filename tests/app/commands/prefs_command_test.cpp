// `hunt prefs`, run as the real program.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/store/prefs_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::ProgramOutcome;

// Starts the `hunt` binary as a child process and judges it by exit status, standard output,
// standard error and the files it leaves. Each test has its own temporary folder, and hunt() puts
// `--store` with store_ in front of the arguments, so successive runs in one test see what earlier
// runs saved. Some tests also open the store from the test process, through PrefsFile or sqlite3,
// to check a saved value, hold the store open or alter it between runs. The tests that compare
// folder listings first point store_ into a subfolder, so that only the store's own files are
// compared.
class PrefsCommand : public testing::Test {
protected:
    // Runs `hunt --store STORE ARGS...` (without --store when `with_store` is false).
    Outcome hunt(std::vector<std::string> args, bool with_store = true,
                 std::vector<std::pair<std::string, std::string>> environment = {},
                 rlim_t file_size_cap = RLIM_INFINITY) {
        // The option has to stand before the command word: {"prefs", "list"} becomes {"--store",
        // STORE, "prefs", "list"}.
        if (with_store) args.insert(args.begin(), {"--store", store_.string()});
        test_support::ProgramOptions options;
        options.environment = std::move(environment);
        options.file_size_cap = file_size_cap;
        return test_support::run_program(HUNT_BINARY, std::move(args), dir_.path(), options);
    }

    // Must stay declared before store_, whose initializer uses it: members are initialized in the
    // order of their declaration.
    test_support::TempDir dir_;
    std::filesystem::path store_ = dir_ / "progress.db";
};

TEST_F(PrefsCommand, SetValuesReadBackAndListSortedWithTheirTypes) {
    // Each row is a process of its own, so a value read later has been through the disk. The rows
    // cover a negative number, a key with a space and a value with a tab.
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
        // Also decides the expected status: an empty text means the read succeeds.
        const char* said;  // on standard error
    };
    // A stored value is not converted: 7 saved as int is refused as float and as string. Keys are
    // matched by case, so "level" is not set although "Level" is.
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
        // `*r.said` is the text's first character, which is the terminating zero for "", so an
        // empty message expects status 0 and any other expects 1.
        EXPECT_EQ(run.status, *r.said ? 1 : 0) << r.key << " as " << r.type;
        EXPECT_EQ(run.out, r.printed) << r.key << " as " << r.type;
        EXPECT_EQ(run.err, r.said) << r.key << " as " << r.type;
    }

    const Outcome list = hunt({"prefs", "list"});
    EXPECT_EQ(list.status, 0) << list.err;
    // The tab inside the value is printed as a backslash and a "t", so that a line still splits
    // into key, type and value at its two real tabs.
    EXPECT_EQ(list.out,
              "First__Time_Cash\tint\t1\n"
              "Game Type\tstring\ttab\\there\n"
              "Level\tint\t7\n"
              "SelectedCArs\tstring\tPickup_Sniper\n"
              "TotalCoins\tfloat\t1500.5\n"
              "unlocking_no_pref\tint\t-3\n");

    // Opening the store here works because the runs above have ended; a store held open by another
    // process is refused.
    auto prefs = host::PrefsFile::open(store_).prefs;
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->get_float("TotalCoins"), 1500.5f);
    // What is stored is the real tab; the escape belongs to the output of `list` alone.
    EXPECT_EQ(prefs->get_string("Game Type"), "tab\there");
}

TEST_F(PrefsCommand, ABadTypeWordOrValueIsRefusedWithStatus2AndNothingIsWritten) {
    // Gives the refused commands an existing value to damage: the list at the end must still show
    // 5, not 6 or a missing key.
    ASSERT_EQ(hunt({"prefs", "set", "Level", "int", "5"}).status, 0);
    // The type word must match exactly, so "Int" fails. A number must take up the whole text,
    // without a leading space or trailing letters, and fit its type: 99999999999 is past a 32-bit
    // int, 1e99 past the largest float (about 3.4e38).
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
        // A row holds set or get, key, type and value; the `get` row ends at the type, so args[3]
        // may be read only after the size check.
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
    // The folder "typo" is missing as well, so the check on parent_path() below also catches a run
    // that makes the folder but no file.
    const auto missing = dir_ / "typo" / "progres.db";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {{"--store", missing.string(), "prefs", "list"}, 1, "there is no saved progress at "},
        {{"--store", missing.string(), "prefs", "get", "Level", "int"},
         1,
         "there is no saved progress at "},
        {{"--store", "", "prefs", "list"}, 2, "an empty path names no store"},
        {{"--store", "", "prefs", "set", "Level", "int", "3"}, 2, "an empty path names no store"},
        {{"--store", "", "play", "--autopilot"}, 2, "an empty path names no store"},
    };
    const auto data = dir_ / "data";
    for (const Case& c : cases) {
        // The rows bring their own `--store`, hence `false`. The data folder lies inside the
        // temporary one, so an empty path wrongly taken as the default store would show up as
        // `data`, and the user's real progress stays out of reach.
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
    // The default store is hunt/progress.db under XDG_DATA_HOME. Neither folder exists beforehand,
    // so the run has to create both.
    auto prefs = host::PrefsFile::open(data / "hunt" / "progress.db").prefs;
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->get_int("rate"), 1);
}

TEST_F(PrefsCommand, AStoreInUseIsRefusedWithStatus1) {
    // Must stay alive until the run below has ended; it is what keeps the store in use.
    auto held = host::PrefsFile::open(store_).prefs;
    ASSERT_TRUE(held);
    const Outcome run = hunt({"prefs", "list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "hunt: the saved progress at " + store_.string() +
                           " is in use by another copy of the game; close that copy first\n");
}

TEST_F(PrefsCommand, ASaveThatFailsGivesStatus1AndSaysTheChangeIsLost) {
    ASSERT_EQ(hunt({"prefs", "set", "Level", "int", "5"}).status, 0);
    // The cap is 65536 bytes and the value alone takes 100000, so no file can hold it and the save
    // must fail.
    const Outcome run =
        hunt({"prefs", "set", "big", "string", std::string(100000, 'x')}, true, {}, 64 * 1024);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("hunt: could not save the progress to " + store_.string()),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("is lost"), std::string::npos) << run.err;
    // The failed save must cost only its own change: the value saved before is intact and "big" is
    // not listed.
    EXPECT_EQ(hunt({"prefs", "list"}).out, "Level\tint\t5\n");
}

// Sets the schema version a store says it has, as a newer game would have left it.
void mark_as_newer(const std::filesystem::path& store) {
    sqlite3* db = nullptr;
    // The store has to exist already, since sqlite3_open would otherwise go on to make a new
    // database. A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the program runs, so that this connection cannot be what makes it refuse the
    // store.
    sqlite3_close(db);
}

// A reading command never writes: whatever is at the store's path (a text file, a link to one,
// a newer game's store, a folder, a store a crash left with its log), the folder holds the same
// files, of the same sizes and times, afterwards; what it cannot read it says, with status 1.
TEST_F(PrefsCommand, ReadingCommandsChangeNoFileWhateverTheStoreIs) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int status;
        const char* said;  // a piece of the message, or "" for none
        const char* out;
    };
    const auto set_level = [this] {
        ASSERT_EQ(hunt({"prefs", "set", "Level", "int", "4"}).status, 0);
    };
    // The `make` functions read store_ when they are called, not when the table is built, so they
    // use the path set below it.
    const Case cases[] = {
        {"a text file", [this] { test_support::write_file(store_, "hi\n"); }, 1,
         "(it is not a database file); it was left as it is", ""},
        {"a link to a text file",
         [this] {
             // The link's target sits in the same folder, so the listing also notices a write that
             // went through the link.
             test_support::write_file(store_.parent_path() / "notes.txt", "hi\n");
             std::filesystem::create_symlink(store_.parent_path() / "notes.txt", store_);
         },
         1, "it was left as it is", ""},
        {"a newer game's store",
         [&] {
             set_level();
             mark_as_newer(store_);
         },
         1, "was made by a newer version of the game", ""},
        {"a folder", [this] { std::filesystem::create_directory(store_); }, 1, "it is a folder",
         ""},
        {"an empty file", [this] { test_support::write_file(store_, ""); }, 0, "", ""},
        {"a store closed cleanly", set_level, 0, "", "Level\tint\t4\n"},
        {"a store a crash left with its log",
         [this] {
             // The run dies by SIGKILL, reported as 128 + 9 = 137, and so never closes its store.
             ASSERT_EQ(
                 hunt({"prefs", "set", "Level", "int", "4"}, true, {{"HUNT_KILL_AT_COMMIT", "1"}})
                     .status,
                 128 + SIGKILL);
             // Without the log this case would be no different from the store closed cleanly. The
             // list must still find the 4, while the log stays as it is.
             ASSERT_TRUE(std::filesystem::exists(store_.string() + "-wal"));
         },
         0, "", "Level\tint\t4\n"},
    };
    const std::filesystem::path place = dir_ / "place";  // apart from the runs' own output
    store_ = place / "progress.db";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty folder; a link or folder left at store_ by the case
        // before would get in the way of the next.
        std::filesystem::remove_all(place);
        std::filesystem::create_directory(place);
        c.make();
        // Taken after make(), so that files such as the crash's log count as part of what must not
        // change.
        const std::string before = test_support::folder_listing(place);
        const Outcome list = hunt({"prefs", "list"});
        const Outcome get = hunt({"prefs", "get", "Level", "int"});
        EXPECT_EQ(test_support::folder_listing(place), before);
        EXPECT_EQ(list.status, c.status) << list.err;
        EXPECT_EQ(list.out, c.out);
        if (*c.said) {
            EXPECT_NE(list.err.find(c.said), std::string::npos) << list.err;
            // Both commands must give the same reason for a store they cannot read. In the other
            // cases get.status is left unchecked, since an empty file lists without error but has
            // no "Level" to get.
            EXPECT_EQ(get.err, list.err);
        } else {
            EXPECT_EQ(list.err, "");
        }
    }
}

// An older copy of the game must not throw a newer one's progress away: even the commands that
// write refuse the store and leave it as it is.
TEST_F(PrefsCommand, AStoreOfANewerVersionIsNeverSetAside) {
    const std::filesystem::path place = dir_ / "place";
    store_ = place / "progress.db";
    // Nothing here creates `place`, so this first run has to make the folder as well as the store.
    ASSERT_EQ(hunt({"prefs", "set", "Level", "int", "9"}).status, 0);
    mark_as_newer(store_);
    const std::string before = test_support::folder_listing(place);
    // Both commands would normally write to the store, unlike the reading ones of the test above.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prefs", "set", "Level", "int", "1"},
          std::vector<std::string>{"play", "--autopilot", "--levels", "1"}}) {
        const Outcome run = hunt(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("made by a newer version of the game"), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(test_support::folder_listing(place), before);
}

}  // namespace
