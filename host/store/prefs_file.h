#pragma once
// The saved progress kept on the device: an SQLite database file holding one typed row per key.
//
// - Reads are served from memory; writes go to memory at once and are marked pending.
// - save() writes every pending key in one transaction to the write-ahead log, so a crash or kill
//   at any point leaves the store as it was before a save or after it. A save does not wait for
//   the disk: save_and_sync() does, once, for every save before it (and so does a checkpoint of
//   the log, and closing). A power cut thus loses at most the saves since the last sync, and
//   still leaves the store whole as of some save.
// - A save that fails (disk full, a file that cannot grow) keeps every pending write, says so
//   once until a save succeeds again, and the next save tries again.
// - Destroying the store saves what is pending; the writes are lost only if that save fails,
//   and the warning sink is told.
// - One copy of the game at a time: the store holds an exclusive lock on PATH.lock, and one on
//   the database file itself, for as long as it is open; a second opener is refused with a clear
//   message, even when it names the same file by another path or through a hard link (the file's
//   lock goes with the file, not its name).
// - A file that is damaged, or is some other program's file, is reported once, moved aside to
//   PATH.damaged-<UTC time> (never deleted) and replaced by a fresh store; not when it is only
//   read (Mode::existing), which refuses it and leaves it as it is.
// - A store made by a newer version of the game is refused in every mode and left as it is: an
//   old copy must not throw away a player's progress.
// - A store that is refused leaves nothing behind: lock files and an empty database file this
//   opener made go again. A folder, a device or a pipe at PATH is refused before anything is made.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "host/store/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class PrefsFile final : public Prefs {
public:
    struct Opening {
        std::unique_ptr<PrefsFile> prefs;  // null when the store could not be opened
        std::string error;                 // why, in plain words, when prefs is null
    };

    enum class Mode {
        create,    // a missing file (and its folders) is created: for a game that will save
        existing,  // for reading it: a missing file is an error, and nothing is created, changed
                   // or set aside (the file is opened read-only; a folder that cannot be written
                   // is no obstacle); readers share the lock with each other
        scratch,   // as create, for a store nobody keeps (a replay's, a test level's): saves
                   // are not waited for on the disk, since a crash loses nothing anyone wants
    };
    // Opens `file`. `warn` hears about files set aside and failed saves, for as long as the
    // store lives.
    static Opening open(const std::filesystem::path& file, WarningSink warn = {},
                        Mode mode = Mode::create);

    ~PrefsFile() override;
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    int get_int(std::string_view key) const override { return values_.get_int(key); }
    void set_int(std::string_view key, int value) override;
    float get_float(std::string_view key) const override { return values_.get_float(key); }
    void set_float(std::string_view key, float value) override;
    std::string get_string(std::string_view key) const override { return values_.get_string(key); }
    void set_string(std::string_view key, std::string_view value) override;
    bool save() override;
    bool save_and_sync() override;

    const std::filesystem::path& path() const { return path_; }
    // Every value as it reads now, saved or not (for tools that list the store).
    const PrefValues& values() const { return values_.values(); }
    // Keys written since the last successful save.
    std::size_t pending() const { return pending_.size(); }
    // Every value as the file holds it: what the last successful save made durable.
    const PrefValues& saved_values() const { return saved_.values(); }
    // Heard after every successful commit to the file, the closing one included.
    void on_commit(std::function<void()> listener) { on_commit_ = std::move(listener); }

private:
    PrefsFile(std::filesystem::path path, WarningSink warn, int lock_fd, int file_fd, sqlite3* db,
              PrefValues values, bool durable);
    bool sync_log();
    void mark_pending(std::string_view key);
    bool write_pending(std::string& reason);
    void committed();
    void warn(std::string_view message) const;

    std::filesystem::path path_;
    WarningSink warn_;
    int lock_fd_;  // holds the lock on path_ + ".lock"; -1 for a reader without one
    int file_fd_;  // holds the exclusive lock on the database file itself
    sqlite3* db_;  // open for as long as the store lives
    sqlite3_stmt* write_ = nullptr;  // the prepared upsert of one key
    MemoryPrefs values_;
    MemoryPrefs saved_;
    std::set<std::string, std::less<>> pending_;
    std::function<void()> on_commit_;
    bool failure_reported_ = false;  // a failed save was reported and none has succeeded since
    bool durable_;                   // saves are worth syncing (not a scratch store's)
    bool unsynced_ = false;          // a commit since the last sync
};

}  // namespace host
