#pragma once
// Opening the saved progress for a command of `hunt`: the file named by --store, or the default
// one in the user's data folder.

#include <filesystem>
#include <memory>
#include <ostream>

#include "app/commands/command.h"
#include "host/store/prefs_file.h"

namespace app {

// The store file a command works on: --store made absolute and canonical (it may not exist yet),
// else host::default_prefs_file(). Empty when neither is known.
std::filesystem::path store_file(const GlobalOptions& options);

// Opens the store; `warn` hears about files set aside and failed saves for the store's lifetime.
host::PrefsFile::Opening open_store(const GlobalOptions& options, host::WarningSink warn);

// For commands that talk to a terminal: warnings go to `err` as "hunt: ..." lines, and so does
// the reason when the store cannot be opened, in which case the result is null. `err` must
// outlive the store.
std::unique_ptr<host::PrefsFile> open_store_or_report(const GlobalOptions& options,
                                                      std::ostream& err);

}  // namespace app
