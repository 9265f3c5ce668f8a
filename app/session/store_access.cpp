#include "app/session/store_access.h"

#include <system_error>

#include "host/store/data_dir.h"

namespace app {

std::filesystem::path store_file(const GlobalOptions& options) {
    if (options.store.empty()) return host::default_prefs_file();
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(options.store, ec);
    if (ec) return options.store;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute : canonical;
}

host::PrefsFile::Opening open_store(const GlobalOptions& options, host::WarningSink warn) {
    return host::PrefsFile::open(store_file(options), std::move(warn));
}

std::unique_ptr<host::PrefsFile> open_store_or_report(const GlobalOptions& options,
                                                      std::ostream& err) {
    auto opening = open_store(
        options, [&err](std::string_view message) { err << "hunt: " << message << '\n'; });
    if (!opening.prefs) err << "hunt: " << opening.error << '\n';
    return std::move(opening.prefs);
}

}  // namespace app
