// Opening web addresses: what is refused, and how an accepted one is handed over.
#include "host/ui/url.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "host/core/log.h"

namespace {

class Url : public ::testing::Test {
protected:
    // The list of opened addresses lives outside the fixture, so it is emptied on both sides of a
    // test to keep one test's addresses out of another's.
    void SetUp() override { host::clear_opened_urls(); }
    // Runs even after a failed ASSERT, so real opening can't stay switched on for the tests that
    // follow.
    void TearDown() override {
        host::set_real_url_opening(false);
        host::clear_opened_urls();
    }
};

TEST_F(Url, OnlyPlainWebAddressesAreAccepted) {
    // The scheme may be in any case, but a host must follow the two slashes, and spaces and
    // control characters are refused. The case with a zero byte passes its length, 20 + 1 + 4 =
    // 25, or the string would end at that byte and look like an accepted address.
    const std::pair<std::string, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/a?b=1#c", true},
        {"https://example.org/a;b&c|d$(e)`f'g", true},  // harmless in an argument vector
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://x y", false},
        {"https://example.org/\tpage", false},
        {std::string("https://example.org/\npage"), false},
        {std::string("https://example.org/\0page", 25), false},
        {"https://example.org/\x7f", false},
        {"https://", false},
        {"https:///path", false},
        {"https:/example.org", false},
        {" https://example.org", false},
        {"ftp://example.org", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) {
        // Names the address in a failure message, which the loop would otherwise leave out.
        SCOPED_TRACE(url);
        EXPECT_EQ(host::url_is_openable(url), ok);
    }
}

TEST_F(Url, HeadlessAnAcceptedAddressIsRecordedAndLoggedARefusedOneOnlyLogged) {
    host::LogCapture log;
    EXPECT_FALSE(host::open_url("file:///etc/passwd"));
    EXPECT_FALSE(host::open_url("javascript:alert(1)"));
    EXPECT_FALSE(host::open_url("https://x y"));
    // Written raw, the line break would start a second log line; the log must show it as the four
    // characters \x0a instead.
    EXPECT_FALSE(host::open_url("https://example.org/\nforged line"));
    EXPECT_TRUE(host::open_url("https://example.org/privacy"));
    EXPECT_EQ(host::opened_urls(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_TRUE(log.contains("url: refused \"file:///etc/passwd\""));
    EXPECT_TRUE(log.contains("url: refused \"javascript:alert(1)\""));
    EXPECT_TRUE(log.contains("url: refused \"https://example.org/\\x0aforged line\""));
    EXPECT_TRUE(log.contains("url: headless, not opening \"https://example.org/privacy\""));
}

// Real opening with a stand-in "xdg-open" first on the PATH, which writes
// down the arguments it was given: the address must arrive as one argument,
// untouched by any shell.
TEST_F(Url, RealOpeningHandsTheAddressToTheOpenerAsOneArgument) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hunt-url-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto seen = dir / "seen";
    {
        std::ofstream opener(dir / "xdg-open");
        // The script writes the argument count and the first argument to seen.part and then
        // renames it, so once "seen" exists its content is complete.
        opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "seen.part").string()
               << "\"\nmv \"" << (dir / "seen.part").string() << "\" \"" << seen.string() << "\"\n";
    }
    // A file made by ofstream is not executable, and the opener has to be.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because the pointer from getenv may not outlive the setenv below; an
    // unset PATH becomes an empty string.
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);

    // A shell would split this at ; and & and run what stands in $( ) and the backquotes.
    const std::string url = "https://example.org/a;touch${IFS}pwned&b=$(id)`c`";
    host::set_real_url_opening(true);
    EXPECT_TRUE(host::open_url(url));
    ::setenv("PATH", old_path.c_str(), 1);

    // The opener runs detached; give it a generous while to write.
    for (int i = 0; i < 500 && !std::filesystem::exists(seen); ++i) {
        // 500 rounds of 10 ms wait about five seconds at most, and the loop ends as soon as the
        // file appears.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(std::filesystem::exists(seen));
    std::ifstream in(seen);
    std::stringstream text;
    text << in.rdbuf();
    // The 1 is the argument count: the whole address came as a single argument.
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    // An address that is really opened is recorded just as in headless mode.
    EXPECT_EQ(host::opened_urls(), std::vector<std::string>{url});
    std::filesystem::remove_all(dir);
}

}  // namespace
