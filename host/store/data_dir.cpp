#include "host/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace host {
namespace {

std::filesystem::path home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // A service or a bare container may run without HOME; the password entry still knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path data_dir() {
    // A relative XDG_DATA_HOME is invalid and must be ignored, or the store would move with the
    // working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        const std::filesystem::path path(xdg);
        if (path.is_absolute()) return path / "hunt";
    }
    const std::filesystem::path home = home_dir();
    if (home.empty()) return {};
    return home / ".local" / "share" / "hunt";
}

std::filesystem::path default_prefs_file() {
    const std::filesystem::path dir = data_dir();
    return dir.empty() ? dir : dir / "progress.db";
}

}  // namespace host
