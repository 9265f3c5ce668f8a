// What a player expects of the saved progress on disk: it survives, it never tears, a bad file is
// set aside rather than lost, a failed save is retried, and two copies never share it.

#include "host/store/prefs_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

class PrefsFileTest : public testing::Test {
protected:
    std::unique_ptr<host::PrefsFile> open(
        host::PrefsFile::Mode mode = host::PrefsFile::Mode::create) {
        // The callback writes into this fixture, so a store must be closed before the fixture
        // goes. Closing can warn as well, not only opening and saving.
        auto opening = host::PrefsFile::open(
            file_, [this](std::string_view message) { warnings_.emplace_back(message); }, mode);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // After a failure the caller gets a null pointer.
        EXPECT_TRUE(opening.prefs) << opening.error;
        return std::move(opening.prefs);
    }

    // Files in the store's folder whose names start with `prefix`.
    std::vector<std::filesystem::path> files_starting(const std::string& prefix) const {
        // A directory is listed in no fixed order, so the result is sorted. The list is complete
        // before it is returned, which lets a caller delete the files while looping over it. The
        // prefix "progress.db" also matches names that go on, such as "progress.db.lock".
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Runs `body` in a child process that ends without any clean-up of its own, like a crash.
    static int in_child(const std::function<void()>& body) {
        // The child starts with a copy of the whole fixture. Ending it with _exit skips
        // destructors and exit handlers, so it neither deletes the parent's temporary folder nor
        // saves the parent's open store.
        const pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        // The raw wait status is returned: callers take it apart with WIFSIGNALED for a kill or
        // WEXITSTATUS for an exit code.
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    TempDir dir_;
    std::filesystem::path file_ = dir_ / "progress.db";
    std::vector<std::string> warnings_;
};

// A scratch store (one nobody keeps, whose saves are not waited for on the disk) keeps and
// reads back its values like any other.
TEST_F(PrefsFileTest, SavedWritesSurviveAReopen) {
    for (const auto mode : {host::PrefsFile::Mode::create, host::PrefsFile::Mode::scratch}) {
        // Each mode starts without a file; otherwise the second round could read the values of the
        // first.
        std::filesystem::remove(file_);
        {
            // The block closes the store before it is opened again, because a store that is still
            // held refuses a second open.
            auto prefs = open(mode);
            prefs->set_int("Level", 3);
            prefs->set_float("TotalCoins", 1500.5f);
            prefs->set_string("SelectedCArs", "Pickup_Sniper");
            EXPECT_EQ(prefs->pending(), 3u);
            EXPECT_TRUE(prefs->save());
            EXPECT_EQ(prefs->pending(), 0u);
        }
        auto prefs = open(mode);
        EXPECT_EQ(prefs->get_int("Level"), 3);
        EXPECT_EQ(prefs->get_float("TotalCoins"), 1500.5f);
        EXPECT_EQ(prefs->get_string("SelectedCArs"), "Pickup_Sniper");
        EXPECT_TRUE(warnings_.empty());
    }
}

TEST_F(PrefsFileTest, ClosingTheStoreSavesWhatIsPending) {
    // The temporary store is destroyed at the end of this statement, which saves the pending value
    // and releases the file, so the next line can open it.
    open()->set_float("TotalCoins", 10500.f);
    EXPECT_EQ(open()->get_float("TotalCoins"), 10500.f);
}

TEST_F(PrefsFileTest, ACrashLosesOnlyTheWritesMadeSinceTheLastSave) {
    const int status = in_child([this] {
        // The child opens the store directly instead of through the fixture's helper, because a
        // failed expectation in the child would not reach the parent. It reports through exit
        // codes, which the WIFSIGNALED check turns into a failure that prints the status.
        auto prefs = host::PrefsFile::open(file_).prefs;
        if (!prefs) _exit(3);
        prefs->set_int("unlocking_no_pref", 2);
        if (!prefs->save()) _exit(4);
        // These two writes are pending when the process dies. SIGKILL cannot be caught, so no
        // destructor gets the chance to save them: the reopened store must give the saved 2 for
        // the first key and the default 0 for the second.
        prefs->set_int("unlocking_no_pref", 3);
        prefs->set_float("TotalCoins", 500.f);
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    auto prefs = open();
    EXPECT_EQ(prefs->get_int("unlocking_no_pref"), 2);
    EXPECT_EQ(prefs->get_float("TotalCoins"), 0.f);
}

TEST_F(PrefsFileTest, AKillDuringAStreamOfSavesLeavesOneWholeSave) {
    // Every save writes one counter into 50 keys and a large text; a torn save would show as
    // keys that disagree. Kills land at varying points of the stream.
    constexpr int keys = 50;
    // The counter carries on from round to round: each writer starts at the stored k0 plus one, so
    // the first round starts at 1.
    int last_counter = 0;
    for (int round = 0; round < 8; ++round) {
        // The pipe tells the parent that at least one save is complete. Without it an early kill
        // could land before any save, and the check for a lost save would have nothing to stand
        // on.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            auto prefs = host::PrefsFile::open(file_).prefs;
            if (!prefs) _exit(3);
            bool told = false;
            for (int counter = prefs->get_int("k0") + 1;; ++counter) {
                for (int k = 0; k < keys; ++k) prefs->set_int("k" + std::to_string(k), counter);
                // The letter follows from the counter, so the text can be checked against the
                // keys: counter 27 gives 27 % 26 = 1, a text of 65536 times 'b'.
                prefs->set_string("text", std::string(64 * 1024, char('a' + counter % 26)));
                if (!prefs->save()) _exit(4);
                // Only the first completed save is announced; the loop then goes on saving until
                // the kill.
                if (!told) told = write(ready[1], "x", 1) == 1;
            }
        }
        // The parent must drop its own writing end. If the writer then dies early, no writing end
        // is left and read() returns 0 instead of waiting forever.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never saved";
        close(ready[0]);
        // The kill comes 0 ms after the first save in round 0, 7 ms in round 1 and so on up to 49
        // ms in round 7.
        usleep(static_cast<useconds_t>(round * 7000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        auto prefs = open();
        const int counter = prefs->get_int("k0");
        // The announced save of this round used at least the last stored counter plus one, so
        // anything lower means that a finished save has gone. The counter may be higher, as later
        // saves may have completed before the kill.
        EXPECT_GE(counter, last_counter + 1) << "a completed save was lost";
        for (int k = 1; k < keys; ++k) ASSERT_EQ(prefs->get_int("k" + std::to_string(k)), counter);
        EXPECT_EQ(prefs->get_string("text"), std::string(64 * 1024, char('a' + counter % 26)));
        last_counter = counter;
    }
    EXPECT_TRUE(warnings_.empty());
}

// Makes a real store with `keys` string values and returns its bytes. The inner block closes it
// before the file is read. The file stays on disk, and a later case changes it with SQL.
std::string valid_store_bytes(const std::filesystem::path& scratch, int keys) {
    {
        auto prefs = host::PrefsFile::open(scratch).prefs;
        for (int k = 0; k < keys; ++k)
            prefs->set_string("key" + std::to_string(k), "value " + std::to_string(k));
        prefs->save();
    }
    return read_file(scratch);
}

// Runs the SQL on the database at `scratch`, creating it if there is none, and returns the file's
// bytes after closing it. Results are not checked here.
std::string sqlite_file(const std::filesystem::path& scratch, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return read_file(scratch);
}

TEST_F(PrefsFileTest, AnUnreadableFileIsReportedSetAsideAndReplacedByAFreshStore) {
    // 3000 keys make the store larger than 16 blocks of 4096 bytes, which the next line confirms.
    // That leaves room to blank the fifth block, bytes 16384 to 20479, while the header at the
    // start stays intact, so that damage shows only further into the file.
    const std::string store = valid_store_bytes(dir_ / "scratch.db", 3000);
    ASSERT_GT(store.size(), 16u * 4096u);
    std::string torn_page = store;
    std::fill(torn_page.begin() + 4 * 4096, torn_page.begin() + 5 * 4096, '\0');
    std::string garbage(20000, '\0');
    // A fixed formula instead of random numbers, so every run tests the same bytes: i = 1 gives
    // 7919 >> 3 = 989, of which the low byte 0xDD is kept.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919u) >> 3);

    struct Case {
        const char* what;
        std::string content;
    };
    // The cases range from files that are no database to databases that are well formed but not a
    // store. SQLite's header takes 100 bytes, so 60 cut it short. A table named prefs is not
    // enough to be accepted. The last case switches off SQLite's check constraints so that the row
    // with type 7 can be written at all.
    const Case cases[] = {
        {"garbage", garbage},
        {"a text file", "Level=3\nTotalCoins=1500\n"},
        {"a store cut in half", store.substr(0, store.size() / 2)},
        {"a store cut inside its header", store.substr(0, 60)},
        {"a store with a zeroed page", torn_page},
        {"another program's database",
         sqlite_file(dir_ / "other.db", "CREATE TABLE notes(text); INSERT INTO notes VALUES('x')")},
        {"another program's database with a prefs table",
         sqlite_file(dir_ / "other2.db",
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value);"
                     "INSERT INTO prefs VALUES('Level', 1, 9)")},
        {"a store with a value of unknown type",
         sqlite_file(dir_ / "scratch.db",
                     "PRAGMA ignore_check_constraints = ON;"
                     "UPDATE prefs SET type = 7 WHERE key = 'key5'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the store, its lock file and the file set aside by the previous case, so exactly
        // one damaged file may be found below.
        for (const auto& old : files_starting("progress.db")) std::filesystem::remove(old);
        warnings_.clear();
        write_file(file_, c.content);

        auto prefs = open();
        ASSERT_TRUE(prefs);
        // There must be one warning only, and it must name both the original path and the place
        // where the file now lies, so a player can find it.
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(file_.string()), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find("fresh progress"), std::string::npos) << warnings_[0];
        const auto aside = files_starting("progress.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(warnings_[0].find(aside[0].string()), std::string::npos) << warnings_[0];
        EXPECT_EQ(read_file(aside[0]), c.content) << "the file set aside must be left as found";

        // Two of the files hold a "Level" of 9 or a "key5"; the fresh store must take over
        // neither.
        EXPECT_EQ(prefs->get_int("Level"), 0);
        EXPECT_EQ(prefs->get_string("key5"), "");
        prefs->set_int("Level", 2);
        // The store must be closed before the reopen below, which would otherwise be refused as in
        // use. Closing also saves the new level.
        prefs.reset();
        EXPECT_EQ(open()->get_int("Level"), 2);
        EXPECT_EQ(warnings_.size(), 1u) << "the fresh store must open without complaint";
    }
}

TEST_F(PrefsFileTest, ASecondDamagedFileDoesNotOverwriteTheFirstOneSetAside) {
    // Each open() here closes at once, since nobody keeps the result. The file is therefore free
    // to be overwritten with the second damaged content.
    write_file(file_, "first");
    open();
    write_file(file_, "second");
    open();
    const auto aside = files_starting("progress.db.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    // The order of the two names need not follow the order in which they were made, so the
    // contents are sorted before the comparison.
    std::vector<std::string> contents{read_file(aside[0]), read_file(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsFileTest, AnEmptyFileIsAFreshStore) {
    // Zero bytes count as a new store and not as a damaged one: no warning, nothing set aside, and
    // saving works.
    write_file(file_, "");
    auto prefs = open();
    EXPECT_TRUE(warnings_.empty());
    EXPECT_TRUE(files_starting("progress.db.damaged-").empty());
    prefs->set_int("cb_loading", 1);
    EXPECT_TRUE(prefs->save());
}

TEST_F(PrefsFileTest, MissingFoldersAreCreated) {
    // open() reads file_ at each call, so setting it here redirects the helper. Neither "data" nor
    // "hunt" exists yet.
    file_ = dir_ / "data" / "hunt" / "progress.db";
    open()->set_int("rate", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(file_));
    EXPECT_EQ(open()->get_int("rate"), 1);
}

TEST_F(PrefsFileTest, APlaceThatCannotHoldAStoreIsAClearError) {
    write_file(dir_ / "plain-file", "x");
    std::filesystem::create_directory(dir_ / "a-folder");
    struct Case {
        std::filesystem::path file;
        std::string says;
    };
    // Two different causes: the parent of the path is a plain file, so no folder can be made
    // there, and the path itself is a folder, so no file can be opened there. Each error must name
    // the path that is in the way.
    const Case cases[] = {
        {dir_ / "plain-file" / "progress.db",
         "cannot create the folder " + (dir_ / "plain-file").string()},
        {dir_ / "a-folder", "cannot open the saved progress at " + (dir_ / "a-folder").string()},
    };
    for (const auto& c : cases) {
        // Called directly, because the fixture's helper treats a refused open as a failure.
        auto opening = host::PrefsFile::open(c.file);
        EXPECT_FALSE(opening.prefs) << c.file;
        EXPECT_NE(opening.error.find(c.says), std::string::npos) << opening.error;
    }
}

TEST_F(PrefsFileTest, ASecondCopyOfTheGameIsRefusedWhileTheFirstHasTheStore) {
    auto first = open();
    first->set_int("Level", 4);

    auto second = host::PrefsFile::open(file_);
    EXPECT_FALSE(second.prefs);
    EXPECT_EQ(second.error, "the saved progress at " + file_.string() +
                                " is in use by another copy of the game; close that copy first");
    // The child inherits a copy of `first` with its unsaved level; leaving through _exit keeps
    // that copy from being closed and saved there. Exit code 7 means refused, 0 means that the
    // store was opened.
    const int status = in_child([this] { _exit(host::PrefsFile::open(file_).prefs ? 0 : 7); });
    EXPECT_EQ(WEXITSTATUS(status), 7) << "another process must be refused too";

    // The refused attempts must not have disturbed the first holder: it can still save, and once
    // it lets go the store opens with its value.
    EXPECT_TRUE(first->save());
    first.reset();
    auto later = open();
    EXPECT_EQ(later->get_int("Level"), 4);
}

// The lock goes with the file, not its name: a hard link, a symbolic link or another spelling of
// the path reaches the same file, and is refused while the first copy has it.
TEST_F(PrefsFileTest, ASecondCopyIsRefusedWhateverPathOrLinkReachesTheSameFile) {
    auto first = open();
    first->set_int("Level", 4);
    ASSERT_TRUE(first->save());
    std::filesystem::create_directory(dir_ / "elsewhere");
    // Links need the file to be in place, and the third path below goes through "elsewhere", so
    // the folder must exist as well.
    std::filesystem::create_hard_link(file_, dir_ / "elsewhere" / "hard.db");
    std::filesystem::create_symlink(file_, dir_ / "soft.db");
    const std::filesystem::path paths[] = {dir_ / "elsewhere" / "hard.db", dir_ / "soft.db",
                                           dir_ / "elsewhere" / ".." / "progress.db"};
    for (const auto& path : paths) {
        // Tried both in this process and in a child, because some kinds of file lock belong to the
        // process and would let the same process in a second time.
        auto second = host::PrefsFile::open(path);
        EXPECT_FALSE(second.prefs) << path;
        EXPECT_NE(second.error.find("is in use by another copy of the game"), std::string::npos)
            << second.error;
        const int status = in_child([&path] { _exit(host::PrefsFile::open(path).prefs ? 0 : 7); });
        EXPECT_EQ(WEXITSTATUS(status), 7) << path << ": another process must be refused too";
    }
    first.reset();
    // Once the first copy lets go, the hard link opens and gives the level saved through the
    // original name, which shows that it really is the same file.
    auto through_link = host::PrefsFile::open(dir_ / "elsewhere" / "hard.db");
    ASSERT_TRUE(through_link.prefs) << through_link.error;
    EXPECT_EQ(through_link.prefs->get_int("Level"), 4);
}

// For reading it: a store that is not there is an error, and nothing is made in its place.
TEST_F(PrefsFileTest, OpeningAnExistingStoreThatIsMissingCreatesNothing) {
    // Not even the parent folders exist, so checking for "no" afterwards shows that this mode
    // creates no folders either, unlike the default one.
    const auto missing = dir_ / "no" / "such" / "progress.db";
    auto opening = host::PrefsFile::open(missing, {}, host::PrefsFile::Mode::existing);
    EXPECT_FALSE(opening.prefs);
    EXPECT_EQ(opening.error, "there is no saved progress at " + missing.string());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));

    open()->set_int("Level", 2);
    auto existing = host::PrefsFile::open(file_, {}, host::PrefsFile::Mode::existing);
    ASSERT_TRUE(existing.prefs) << existing.error;
    EXPECT_EQ(existing.prefs->get_int("Level"), 2);
}

// A store that is refused leaves the folder as it was: no lock file, no empty database, nothing
// moved aside (a reader never sets a file aside, and nobody sets aside a newer game's store).
TEST_F(PrefsFileTest, ARefusedStoreLeavesNothingBehind) {
    // Makes a store and then raises SQLite's user_version to 2, which marks it as newer than this
    // program knows. The lock file is removed so that the listing taken before the open does not
    // contain one, and a new one would show.
    const auto newer = [this] {
        open()->set_int("Level", 9);
        std::filesystem::remove(dir_ / "progress.db.lock");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        host::PrefsFile::Mode mode;
        const char* says;
    };
    const Case cases[] = {
        {"a folder at the path", [this] { std::filesystem::create_directory(file_); },
         host::PrefsFile::Mode::create, "it is a folder, not a file"},
        {"a newer game's store", newer, host::PrefsFile::Mode::create,
         "was made by a newer version of the game"},
        {"a newer game's store, read", newer, host::PrefsFile::Mode::existing,
         "was made by a newer version of the game"},
        {"a text file, read", [this] { write_file(file_, "hi\n"); },
         host::PrefsFile::Mode::existing, "it was left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty folder, which `make` then fills. The listing is taken
        // after that and must be the same once the open has been refused.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directory(dir_.path());
        c.make();
        const std::string before = test_support::folder_listing(dir_.path());
        auto opening = host::PrefsFile::open(file_, {}, c.mode);
        EXPECT_FALSE(opening.prefs);
        EXPECT_NE(opening.error.find(c.says), std::string::npos) << opening.error;
        EXPECT_EQ(test_support::folder_listing(dir_.path()), before);
    }
}

// A store in a folder that cannot be written (a read-only disk, another user's folder) can still
// be read, and a game that needs to write it is told the real cause.
TEST_F(PrefsFileTest, AStoreInAReadOnlyFolderIsReadAndAWriterToldWhyNot) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    open()->set_int("Level", 6);
    // With no lock file there and no right to create one, the reader has to manage without it.
    std::filesystem::remove(dir_ / "progress.db.lock");
    // Takes write permission from the folder only; the file keeps its own. Nothing can be created,
    // renamed or deleted inside it until the permission is given back.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const std::string before = test_support::folder_listing(dir_.path());
    auto reading = host::PrefsFile::open(file_, {}, host::PrefsFile::Mode::existing);
    ASSERT_TRUE(reading.prefs) << reading.error;
    EXPECT_EQ(reading.prefs->get_int("Level"), 6);
    // The reader must let go first, or the writer could be refused because the store is in use and
    // not because of the permissions.
    reading.prefs.reset();
    auto writing = host::PrefsFile::open(file_);
    EXPECT_FALSE(writing.prefs);
    EXPECT_NE(writing.error.find("Permission denied"), std::string::npos) << writing.error;
    EXPECT_EQ(test_support::folder_listing(dir_.path()), before);
    // Given back so that the temporary folder can be emptied and deleted.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// What the file holds is told apart from what is only in memory, and each commit is heard.
TEST_F(PrefsFileTest, SavedValuesFollowTheCommitsOnly) {
    auto prefs = open();
    int commits = 0;
    prefs->on_commit([&commits] { ++commits; });
    prefs->set_int("unlocking_no_pref", 3);
    // A value that was only set is still missing from the saved ones; it appears there once save()
    // has committed it.
    EXPECT_EQ(prefs->saved_values().count("unlocking_no_pref"), 0u);
    ASSERT_TRUE(prefs->save());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(prefs->saved_values().at("unlocking_no_pref"), host::PrefValue(3));
    EXPECT_TRUE(prefs->save());  // nothing pending: no commit
    EXPECT_EQ(commits, 1);
    prefs->set_float("TotalCoins", 500.f);
    prefs.reset();  // the closing save commits too
    EXPECT_EQ(commits, 2);
}

// Caps the size of any file this process writes, as a full disk would; restores it when done.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        // By default this signal ends the process, so it has to be ignored before the limit is
        // set.
        signal(SIGXFSZ, SIG_IGN);  // a write past the cap then fails with EFBIG
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit cap = saved_;
        // Only the soft limit is lowered. The hard limit stays, which is what lets an ordinary
        // process raise the soft one again in the destructor.
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(PrefsFileTest, AFailedSaveKeepsItsWritesSaysSoOnceAndIsTriedAgain) {
    auto prefs = open();
    prefs->set_int("Level", 1);
    ASSERT_TRUE(prefs->save());

    // 4 MiB cannot fit under the cap of 1 MiB set below, so the save is bound to fail.
    const std::string big(4 << 20, 'x');
    prefs->set_float("TotalCoins", 1500.f);
    prefs->set_string("big", big);
    {
        // The cap holds for every file the process writes, so it is kept to the few lines that
        // need it and lifted at the end of the block.
        FileSizeCap cap(1 << 20);
        EXPECT_FALSE(prefs->save());
        EXPECT_FALSE(prefs->save());
        EXPECT_FALSE(prefs->save());
    }
    // Three failed saves in a row give one warning, not three.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("could not save the progress to " + file_.string()),
              std::string::npos)
        << warnings_[0];
    EXPECT_NE(warnings_[0].find("kept"), std::string::npos) << warnings_[0];
    // The failed writes stay in memory: they can still be read, and both keys, the coins and the
    // text, still count as pending for the next try.
    EXPECT_EQ(prefs->get_float("TotalCoins"), 1500.f);
    EXPECT_EQ(prefs->pending(), 2u);

    EXPECT_TRUE(prefs->save());
    EXPECT_EQ(prefs->pending(), 0u);

    // After a success, the next failure is news again.
    prefs->set_string("big", big + "y");
    {
        FileSizeCap cap(1 << 20);
        EXPECT_FALSE(prefs->save());
    }
    EXPECT_EQ(warnings_.size(), 2u);
    // The cap is gone by now, so the save made on closing goes through and the reopened store has
    // the longer text.
    prefs.reset();

    auto reopened = open();
    EXPECT_EQ(reopened->get_int("Level"), 1);
    EXPECT_EQ(reopened->get_float("TotalCoins"), 1500.f);
    EXPECT_EQ(reopened->get_string("big"), big + "y") << "closing retries the failed save";
}

TEST_F(PrefsFileTest, AStoreClosedWhileSavingFailsSaysTheChangesAreLost) {
    auto prefs = open();
    prefs->set_string("big", std::string(4 << 20, 'x'));
    {
        FileSizeCap cap(1 << 20);
        // The cap is still in force here, so the last save fails and there is no later one to
        // retry it. The single warning must say how many changes are lost, here 1.
        prefs.reset();
    }
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("the last 1 change could not be saved to " + file_.string() +
                                " and is lost"),
              std::string::npos)
        << warnings_[0];
    // The key never reached the file, so the reopened store gives the default empty string.
    EXPECT_EQ(open()->get_string("big"), "");
}

}  // namespace
