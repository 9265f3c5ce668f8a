/*
 * Sets XDG_DATA_HOME and HOME through scoped objects, which must be alive during the call, and
 * compares the path default_prefs_file() returns with the expected one.
 */
#include "host/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer getenv returned. An empty
        // optional records that the variable was unset, which differs from being set to an empty
        // string.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DataDir, FollowsTheUsersDataFolder) {
    struct Case {
        const char* xdg_data_home;  // null: unset
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, so the last three rows all give the
    // folder under HOME.
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/hunt/progress.db"},
        {nullptr, "/home/ann", "/home/ann/.local/share/hunt/progress.db"},
        {"", "/home/ann", "/home/ann/.local/share/hunt/progress.db"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/hunt/progress.db"},
    };
    for (const auto& c : cases) {
        EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg_data_home);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(host::default_prefs_file(), c.expected)
            << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
    }
}

TEST(DataDir, WithoutHomeTheAccountsHomeFolderIsUsed) {
    EnvironmentVariable xdg("XDG_DATA_HOME", nullptr);
    EnvironmentVariable home("HOME", nullptr);
    const auto file = host::default_prefs_file();
    // The account's folder depends on the machine, so just the fixed end of the path is compared.
    EXPECT_TRUE(file.is_absolute()) << file;
    EXPECT_TRUE(file.string().ends_with("/.local/share/hunt/progress.db")) << file;
}

}  // namespace
