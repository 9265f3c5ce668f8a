#pragma once
// Opening the saved progress for a command of `hunt`: the file named by --store, or the default
// one in the user's data folder.
//
// Two crash-test aids, read from the environment when a store opens, so a harness can kill the
// real program at every commit of a run and judge what each kill left:
//   HUNT_KILL_AT_COMMIT=N  the program kills itself with SIGKILL right after the store's Nth
//                          commit to the file (counted from 1, for this process); N:SIGNAL
//                          raises that signal number instead (15: a stop request mid-frame);
//   HUNT_STORE_TRACE=FILE  record_frame() appends the store's values to FILE whenever they
//                          changed since the last record, as listing lines after a "frame" line;
//                          each commit appends a "commit N" line.

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/session/options.h"
#include "app/session/scratch_folder.h"
#include "host/store/prefs_file.h"

namespace app {

// The store file a command works on: --store made absolute and canonical (it may not exist yet),
// else host::default_prefs_file(). Empty when neither is known.
std::filesystem::path store_file(const GlobalOptions& options);

// Opens the store; `warn` hears about files set aside and failed saves for the store's lifetime.
// With Mode::existing a missing store is an error and nothing is created.
host::PrefsFile::Opening open_store(const GlobalOptions& options, host::WarningSink warn,
                                    host::PrefsFile::Mode mode = host::PrefsFile::Mode::create);

// For commands that talk to a terminal: warnings go to `err` as "hunt: ..." lines, and so does
// the reason when the store cannot be opened, in which case the result is null. `err` must
// outlive the store.
std::unique_ptr<host::PrefsFile> open_store_or_report(
    const GlobalOptions& options, std::ostream& err,
    host::PrefsFile::Mode mode = host::PrefsFile::Mode::create);

// `options` with --store in `scratch` when none is named, for the commands that play on a store
// nobody keeps unless asked (`hunt level`, `hunt replay`); false, said on `err`, when the scratch
// folder could not be made.
bool store_in_scratch_unless_named(const GlobalOptions& options, const ScratchFolder& scratch,
                                   GlobalOptions& opened, std::ostream& err);

// One stored value as `hunt prefs list` prints it: "KEY<tab>TYPE<tab>VALUE", with tabs, line
// breaks and control characters of the key and the value escaped.
std::string listing_line(const std::string& key, const host::PrefValue& value);
// "int", "float" or "string".
const char* type_word(const host::PrefValue& value);
// The value as `hunt prefs get` prints it.
std::string value_text(const host::PrefValue& value);

// With HUNT_STORE_TRACE set: records the store's values after a frame when they changed.
void record_frame(const host::PrefsFile& store);

}  // namespace app
