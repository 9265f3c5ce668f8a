#include "host/store/prefs_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace host {
namespace {

// Marks the file as this game's saved progress, so another program's database is recognised.
constexpr int application_id = 0x48756e74;  // "Hunt"
constexpr int schema_version = 1;

// The type column: values are typed, so a read with another type sees nothing.
enum class StoredType : int { integer = 1, real = 2, text = 3 };

// SQLite turns a NaN into NULL; it is kept as this text under the float type instead, or one
// bad amount would make every later save fail.
constexpr char not_a_number[] = "NaN";

// The logs SQLite keeps next to the database. A log with content belongs to that file: left next
// to a fresh store it would be replayed into it, so it moves aside with the file. An empty log,
// and the shared-memory index (rebuilt from the log whenever needed), hold nothing and are removed.
constexpr const char* logs[] = {"-wal", "-journal"};
constexpr const char* index_suffix = "-shm";

enum class Verdict {
    usable,   // ours, or empty and now initialised
    damaged,  // not readable as a database, or inconsistent
    foreign,  // a readable database that is not this game's progress
    newer,    // this game's progress as a newer version of it keeps it: never set aside here
    failed,   // the file could not be opened or written at all; nothing was judged
};

struct Check {
    Verdict verdict = Verdict::usable;
    std::string reason;
};

// The last error in words a player can act on, with the system's own words when there are some.
std::string with_system_error(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    std::string reason = sqlite3_errmsg(db);
    if (code == SQLITE_IOERR_WRITE) reason = "writing to the disk failed; it may be full";
    if ((code & 0xff) == SQLITE_FULL) reason = "the disk is full";
    if ((code & 0xff) == SQLITE_READONLY) reason = "the file or its folder cannot be written";
    if (const int error = sqlite3_system_errno(db); error != 0) {
        reason += " (" + std::system_category().message(error) + ")";
    }
    return reason;
}

// An error while reading tells damaged content from a file that cannot be reached.
Check reading_failed(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB) return {Verdict::damaged, "it is not a database file"};
    if (primary == SQLITE_CORRUPT) return {Verdict::damaged, sqlite3_errmsg(db)};
    return {Verdict::failed, with_system_error(db)};
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepared() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reads a one-row, one-integer answer such as a pragma.
int read_integer(sqlite3* db, const char* sql, int& out) {
    Statement statement(db, sql);
    if (statement.prepared() != SQLITE_OK) return statement.prepared();
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int(statement.get(), 0);
    return SQLITE_OK;
}

Check quick_check(sqlite3* db) {
    Statement statement(db, "PRAGMA quick_check");
    if (statement.prepared() != SQLITE_OK) return reading_failed(db, statement.prepared());
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return reading_failed(db, rc);
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    const std::string answer = first ? first : "";
    if (answer != "ok") return {Verdict::damaged, "its integrity check failed: " + answer};
    return {};
}

Check initialise(sqlite3* db) {
    const char* schema =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  type INTEGER NOT NULL CHECK (type IN (1, 2, 3)),"
        "  value NOT NULL"
        ") WITHOUT ROWID;"
        "PRAGMA application_id = 1215655540;"
        "PRAGMA user_version = 1;"
        "COMMIT;";
    static_assert(application_id == 1215655540 && schema_version == 1);
    if (exec(db, schema) != SQLITE_OK) {
        Check failed{Verdict::failed, with_system_error(db)};
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
        return failed;
    }
    return {};
}

Check load(sqlite3* db, PrefValues& values) {
    Statement statement(db, "SELECT key, type, value FROM prefs");
    if (statement.prepared() != SQLITE_OK) {
        const int primary = statement.prepared() & 0xff;
        if (primary == SQLITE_ERROR) return {Verdict::damaged, "its table of progress is missing"};
        return reading_failed(db, statement.prepared());
    }
    sqlite3_stmt* row = statement.get();
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            return {Verdict::damaged, "it holds a key that is not a text"};
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int type = sqlite3_column_int(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        const Check bad{Verdict::damaged,
                        "it holds a value it cannot understand under the key \"" + key + "\""};
        if (type == static_cast<int>(StoredType::integer)) {
            if (storage != SQLITE_INTEGER) return bad;
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < INT_MIN || value > INT_MAX) return bad;
            values.emplace(std::move(key), static_cast<int>(value));
        } else if (type == static_cast<int>(StoredType::real)) {
            if (storage == SQLITE_FLOAT) {
                values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
            } else if (storage == SQLITE_TEXT && sqlite3_column_bytes(row, 2) == 3 &&
                       std::memcmp(sqlite3_column_text(row, 2), not_a_number, 3) == 0) {
                values.emplace(std::move(key), std::nanf(""));
            } else {
                return bad;
            }
        } else if (type == static_cast<int>(StoredType::text)) {
            if (storage != SQLITE_TEXT) return bad;
            values.emplace(std::move(key),
                           std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                                       static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
        } else {
            return bad;
        }
    }
    if (rc != SQLITE_DONE) return reading_failed(db, rc);
    return {};
}

// Opens the database and judges it; on `usable`, `db` is open and `values` holds its content.
// On any other verdict `db` is closed, and a file that was judged is left exactly as it was found.
// A reader opens the file read-only and writes nothing, not even SQLite's own files. With no log
// beside the file there is nothing to fold in, and it is opened as immutable (a read-only
// connection would make a log and an index and leave them behind). With the log and its index a
// crash left, both are read and the index is not written (SQLite rebuilds it in memory). Only a
// log without its index makes SQLite write one. The store's own lock keeps writers out meanwhile.
// A path as a URI's path: what it may not hold as it is, percent-escaped.
std::string uri_path(const std::string& path) {
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c)) {
            out += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

int open_connection(const std::filesystem::path& file, bool reading, sqlite3*& db) {
    if (!reading) {
        return sqlite3_open_v2(file.c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    }
    std::error_code ec;
    const bool log = std::filesystem::exists(file.string() + "-wal", ec);
    const bool index = std::filesystem::exists(file.string() + "-shm", ec);
    const std::string uri = "file:" + uri_path(file.string()) +
                            (!log    ? "?immutable=1"
                             : index ? "?readonly_shm=1"
                                     : "");
    return sqlite3_open_v2(uri.c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
}

Check open_database(const std::filesystem::path& file, sqlite3*& db, PrefValues& values,
                    PrefsFile::Mode mode) {
    db = nullptr;
    const bool reading = mode == PrefsFile::Mode::existing;
    const bool durable = mode == PrefsFile::Mode::create;
    int rc = open_connection(file, reading, db);
    Check check;
    if (rc != SQLITE_OK) {
        check = {Verdict::failed, db ? with_system_error(db) : sqlite3_errstr(rc)};
        sqlite3_close(db);
        db = nullptr;
        return check;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file is judged, closing must not fold its log into it: a damaged file is set
    // aside as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    int id = 0;
    int tables = 0;
    int version = 0;
    if ((rc = read_integer(db, "PRAGMA application_id", id)) != SQLITE_OK ||
        (rc = read_integer(db, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK ||
        (rc = read_integer(db, "PRAGMA user_version", version)) != SQLITE_OK) {
        check = reading_failed(db, rc);
    } else if (id == 0 && tables == 0) {
        check = {};  // a new or empty file: made ours below
    } else if (id != application_id) {
        check = {Verdict::foreign, "it is not this game's saved progress"};
    } else if (version > schema_version) {
        check = {Verdict::newer, "it was made by a newer version of the game"};
    } else if (version != schema_version) {
        check = {Verdict::foreign, "it was written by another version of the game"};
    } else {
        check = quick_check(db);
    }

    if (check.verdict == Verdict::usable && reading) {
        // Read as it is: an empty file lists nothing and stays empty.
        if (tables != 0) check = load(db, values);
    } else if (check.verdict == Verdict::usable) {
        // WAL: a save is one append, and a crash at any point leaves the last committed save.
        // NORMAL syncs the log only at checkpoints; save_and_sync() syncs it where progress
        // turns. A scratch store never syncs.
        if (exec(db, "PRAGMA journal_mode = WAL") != SQLITE_OK ||
            exec(db, durable ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = OFF") !=
                SQLITE_OK) {
            check = {Verdict::failed, with_system_error(db)};
        } else if (tables == 0) {
            check = initialise(db);
        } else {
            check = load(db, values);
        }
    }
    if (check.verdict != Verdict::usable) {
        sqlite3_close(db);
        db = nullptr;
        values.clear();
        return check;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return check;
}

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

bool is_present(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() !=
           std::filesystem::file_type::not_found;
}

// PATH.damaged-<UTC time>, numbered when that name is taken, so nothing set aside is overwritten.
std::filesystem::path aside_name(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    const std::string base = file.string() + ".damaged-" + stamp;
    const auto taken = [](const std::filesystem::path& name) {
        if (is_present(name)) return true;
        for (const char* suffix : logs) {
            if (is_present(with_suffix(name, suffix))) return true;
        }
        return false;
    };
    std::filesystem::path candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Logs first: if the main file then cannot move, a fresh store at least never meets its log.
bool set_aside(const std::filesystem::path& file, const std::filesystem::path& aside,
               std::string& error) {
    std::error_code ec;
    for (const char* suffix : logs) {
        const auto log = with_suffix(file, suffix);
        if (!is_present(log)) continue;
        if (std::filesystem::file_size(log, ec) == 0 && !ec) {
            std::filesystem::remove(log, ec);
        } else {
            std::filesystem::rename(log, with_suffix(aside, suffix), ec);
        }
        if (ec) {
            error = log.string() + ": " + ec.message();
            return false;
        }
    }
    std::filesystem::remove(with_suffix(file, index_suffix), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

std::string describe(const Check& check, const std::filesystem::path& file,
                     const std::filesystem::path& aside) {
    const std::string what =
        check.verdict == Verdict::foreign
            ? "the file at " + file.string() + " cannot be used as saved progress"
            : "the saved progress at " + file.string() + " is damaged and cannot be read";
    return what + " (" + check.reason + "); it was moved to " + aside.string() +
           " and the game starts with fresh progress";
}

// How a lock is taken: a game's opener takes it alone and may create the file; a reader shares
// it with other readers and creates nothing.
struct LockWay {
    bool reading = false;
    bool required =
        true;  // a reader skips a name lock that is not there (a folder it cannot write)
};

struct HeldLock {
    int fd = -1;
    bool created = false;  // made by this opener, so removed again if the store is refused
};

// A lock held for as long as the descriptor stays open; fd -1 with the reason in `error` when it
// cannot be had (or, for a lock that is not required, when there is none to take). `busy` is the
// message for a lock another opener holds. A file that cannot be written is locked through a
// read-only descriptor: the lock is the same, and the saves will say what is wrong with it.
// `shown` names the file in other messages.
HeldLock hold_lock(const std::filesystem::path& path, const std::string& shown,
                   const std::string& busy, LockWay way, std::string& error) {
    HeldLock held;
    int fd = ::open(path.c_str(), (way.reading ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    int reason = errno;
    if (fd < 0 && reason == ENOENT && !way.reading) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        reason = errno;
        held.created = fd >= 0;
        if (fd < 0 && reason == EEXIST) {  // another opener made it meanwhile
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            reason = errno;
        }
    }
    if (fd < 0 && !way.reading && (reason == EACCES || reason == EROFS || reason == EPERM)) {
        // The cause stays the one first met: a missing lock in a folder that cannot be written
        // is a matter of permission, not of the file's absence.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        if (!way.required && reason == ENOENT) return held;
        error = "cannot open " + shown + ": " + std::strerror(reason);
        return held;
    }
    if (flock(fd, (way.reading ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        reason = errno;
        // Closing drops this process's record locks on the file: harmless, as a refused opener
        // means the file's lock is held elsewhere, and this process has no connection to it
        // unless it opened the same store twice.
        if (held.created) ::unlink(path.c_str());
        ::close(fd);
        error =
            reason == EWOULDBLOCK ? busy : "cannot lock " + shown + ": " + std::strerror(reason);
        return {};
    }
    held.fd = fd;
    return held;
}

// Both locks of a store: PATH.lock (the name), and the database file itself (the file, whatever
// path or hard link reaches it). The name's lock lives in its own file because SQLite's own
// locks on the database are record locks, released and retaken around every transaction; the
// file's is a whole-file flock, which Linux keeps apart from record locks. A reader takes the
// name's lock only where a game left its file, and makes neither file.
class StoreLocks {
public:
    StoreLocks(std::filesystem::path file, bool reading)
        : file_(std::move(file)), lock_path_(with_suffix(file_, ".lock")), reading_(reading) {}
    ~StoreLocks() { release(); }
    StoreLocks(const StoreLocks&) = delete;
    StoreLocks& operator=(const StoreLocks&) = delete;

    bool take(std::string& error) {
        const std::string in_use = "the saved progress at " + file_.string() +
                                   " is in use by another copy of the game; close that copy first";
        name_ = hold_lock(lock_path_, lock_path_.string(), in_use, {reading_, !reading_}, error);
        if (name_.fd < 0 && !error.empty()) return false;
        return take_file(reading_ && name_.fd < 0
                             ? in_use
                             : "the saved progress at " + file_.string() +
                                   " is in use by another copy of the game through another path "
                                   "or link to the same file; close that copy first",
                         error);
    }
    // The database file's lock again, after the file it was on went aside.
    bool take_file(const std::string& busy, std::string& error) {
        file_lock_ = hold_lock(file_, "the saved progress at " + file_.string(), busy,
                               {reading_, true}, error);
        return file_lock_.fd >= 0;
    }
    void drop_file() {
        if (file_lock_.fd >= 0) ::close(file_lock_.fd);
        file_lock_ = {};
    }
    // Hands the descriptors over to a store that opened; they are closed with it.
    std::pair<int, int> keep() {
        const std::pair<int, int> fds{name_.fd, file_lock_.fd};
        name_ = file_lock_ = {};
        return fds;
    }

private:
    // A refused store leaves nothing of its own: files this opener made go while still locked,
    // so no other opener can have taken them meanwhile (the database file only when still
    // empty: SQLite may have begun it).
    void release() {
        std::error_code ec;
        if (file_lock_.created && std::filesystem::file_size(file_, ec) == 0 && !ec) {
            ::unlink(file_.c_str());
        }
        if (name_.created) ::unlink(lock_path_.c_str());
        drop_file();
        if (name_.fd >= 0) ::close(name_.fd);
        name_ = {};
    }

    std::filesystem::path file_;
    std::filesystem::path lock_path_;
    bool reading_;
    HeldLock name_;
    HeldLock file_lock_;
};

// What is at `file` before anything is made: a folder, a device or a pipe is no store.
bool check_place(const std::filesystem::path& file, bool reading, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        if (reading) error = "there is no saved progress at " + file.string();
        return !reading;
    }
    if (ec) {
        error = "cannot open the saved progress at " + file.string() + ": " + ec.message();
        return false;
    }
    if (status.type() == std::filesystem::file_type::regular) return true;
    error = "cannot open the saved progress at " + file.string() + ": it is " +
            (status.type() == std::filesystem::file_type::directory ? "a folder"
                                                                    : "a device or a pipe") +
            ", not a file";
    return false;
}

}  // namespace

PrefsFile::Opening PrefsFile::open(const std::filesystem::path& file, WarningSink warn, Mode mode) {
    if (file.empty()) return {nullptr, "no place for the saved progress is known (set HOME)"};
    const bool reading = mode == Mode::existing;
    if (std::string error; !check_place(file, reading, error)) return {nullptr, error};
    std::error_code ec;
    if (!reading && file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return {nullptr, "cannot create the folder " + file.parent_path().string() +
                                 " for the saved progress: " + ec.message()};
        }
    }
    StoreLocks locks(file, reading);
    if (std::string error; !locks.take(error)) return {nullptr, error};

    sqlite3* db = nullptr;
    PrefValues values;
    const bool had_log = is_present(with_suffix(file, "-wal"));
    const bool had_index = is_present(with_suffix(file, index_suffix));
    Check check = open_database(file, db, values, mode);
    if (check.verdict == Verdict::newer) {
        // Judging it made SQLite's log and index beside it, empty: they go, the store stays.
        std::error_code ignored;
        if (!had_index) std::filesystem::remove(with_suffix(file, index_suffix), ignored);
        if (!had_log && std::filesystem::file_size(with_suffix(file, "-wal"), ignored) == 0) {
            std::filesystem::remove(with_suffix(file, "-wal"), ignored);
        }
        return {nullptr, "the saved progress at " + file.string() +
                             " was made by a newer version of the game; this copy leaves it as "
                             "it is (play on with the newer one)"};
    }
    if (reading && check.verdict != Verdict::usable) {
        return {nullptr, "cannot read the saved progress at " + file.string() + " (" +
                             check.reason + "); it was left as it is"};
    }
    if (check.verdict == Verdict::damaged || check.verdict == Verdict::foreign) {
        const std::filesystem::path aside = aside_name(file);
        std::string error;
        if (!set_aside(file, aside, error)) {
            return {nullptr, "the saved progress at " + file.string() + " cannot be read (" +
                                 check.reason + ") and could not be moved aside (" + error +
                                 "); it was left as it is"};
        }
        if (warn) warn(describe(check, file, aside));
        // The file's lock went aside with it; the fresh file gets its own.
        locks.drop_file();
        if (!locks.take_file("the saved progress at " + file.string() + " was taken", error)) {
            return {nullptr, error};
        }
        check = open_database(file, db, values, mode);
    }
    if (check.verdict != Verdict::usable) {
        return {nullptr,
                "cannot open the saved progress at " + file.string() + ": " + check.reason};
    }
    const auto [lock_fd, file_fd] = locks.keep();
    return {std::unique_ptr<PrefsFile>(new PrefsFile(file, std::move(warn), lock_fd, file_fd, db,
                                                     std::move(values), mode == Mode::create)),
            {}};
}

PrefsFile::PrefsFile(std::filesystem::path path, WarningSink warn, int lock_fd, int file_fd,
                     sqlite3* db, PrefValues values, bool durable)
    : path_(std::move(path)),
      warn_(std::move(warn)),
      lock_fd_(lock_fd),
      file_fd_(file_fd),
      db_(db),
      values_(values),
      saved_(std::move(values)),
      durable_(durable) {
    sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                       SQLITE_PREPARE_PERSISTENT, &write_, nullptr);
}

PrefsFile::~PrefsFile() {
    if (!pending_.empty()) {
        std::string reason;
        if (write_pending(reason)) {
            committed();
        } else {
            const std::size_t count = pending_.size();
            warn("the last " + std::to_string(count) + (count == 1 ? " change" : " changes") +
                 " could not be saved to " + path_.string() + " and " +
                 (count == 1 ? "is" : "are") + " lost (" + reason + ")");
        }
    }
    sqlite3_finalize(write_);
    sqlite3_close(db_);
    // Only after SQLite has closed: closing a descriptor of the database file drops every
    // record lock this process holds on it.
    ::close(file_fd_);
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

void PrefsFile::set_int(std::string_view key, int value) {
    values_.set_int(key, value);
    mark_pending(key);
}

void PrefsFile::set_float(std::string_view key, float value) {
    values_.set_float(key, value);
    mark_pending(key);
}

void PrefsFile::set_string(std::string_view key, std::string_view value) {
    values_.set_string(key, value);
    mark_pending(key);
}

void PrefsFile::mark_pending(std::string_view key) {
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

bool PrefsFile::save() {
    if (pending_.empty()) return true;
    std::string reason;
    if (write_pending(reason)) {
        committed();
        failure_reported_ = false;
        return true;
    }
    if (!failure_reported_) {
        failure_reported_ = true;
        warn("could not save the progress to " + path_.string() + " (" + reason +
             "); the changes are kept and saving will be tried again");
    }
    return false;
}

bool PrefsFile::save_and_sync() { return save() && sync_log(); }

// The log holds every commit not yet checkpointed into the file, and a checkpoint syncs what it
// copies: syncing the log makes every save so far survive a power cut.
bool PrefsFile::sync_log() {
    if (!durable_ || !unsynced_) return true;
    const std::string log = path_.string() + "-wal";
    const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    // No log: the last checkpoint folded everything into the file and synced it.
    int reason = fd < 0 ? errno : 0;
    bool synced = fd < 0 && reason == ENOENT;
    if (fd >= 0) {
        synced = ::fdatasync(fd) == 0;
        reason = errno;
        ::close(fd);
    }
    if (synced) {
        unsynced_ = false;
        return true;
    }
    if (!failure_reported_) {
        failure_reported_ = true;
        warn("could not make the progress in " + path_.string() + " safe on the disk (" +
             std::strerror(reason) + "); it is saved, and a power cut may take it back");
    }
    return false;
}

bool PrefsFile::write_pending(std::string& reason) {
    if (!write_) {
        reason = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
    for (auto key = pending_.begin(); ok && key != pending_.end(); ++key) {
        const PrefValue& value = values_.values().find(*key)->second;
        sqlite3_bind_text(write_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (const int* integer = std::get_if<int>(&value)) {
            sqlite3_bind_int(write_, 2, static_cast<int>(StoredType::integer));
            sqlite3_bind_int(write_, 3, *integer);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(write_, 2, static_cast<int>(StoredType::real));
            if (std::isnan(*real)) {
                sqlite3_bind_text(write_, 3, not_a_number, 3, SQLITE_STATIC);
            } else {
                sqlite3_bind_double(write_, 3, *real);
            }
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(write_, 2, static_cast<int>(StoredType::text));
            sqlite3_bind_text(write_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(write_) == SQLITE_DONE;
        sqlite3_reset(write_);
    }
    sqlite3_clear_bindings(write_);
    if (ok) ok = exec(db_, "COMMIT") == SQLITE_OK;
    if (!ok) {
        reason = with_system_error(db_);
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    }
    return ok;
}

void PrefsFile::committed() {
    for (const std::string& key : pending_) {
        const PrefValue& value = values_.values().find(key)->second;
        if (const int* integer = std::get_if<int>(&value)) {
            saved_.set_int(key, *integer);
        } else if (const float* real = std::get_if<float>(&value)) {
            saved_.set_float(key, *real);
        } else {
            saved_.set_string(key, std::get<std::string>(value));
        }
    }
    pending_.clear();
    unsynced_ = true;
    if (on_commit_) on_commit_();
}

void PrefsFile::warn(std::string_view message) const {
    if (warn_) warn_(message);
}

}  // namespace host
