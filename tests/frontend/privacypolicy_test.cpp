// The privacy button and the address rule it shares with the store page.
#include "frontend/privacypolicy.h"

#include <gtest/gtest.h>

#include "frontend/open_page.h"
#include "support/screen_fixture.h"

namespace {

// Checks which addresses the privacy button opens, by reading the log after a press. Opening wants
// lower-case http or https, a host after the slashes, and no spaces or line breaks. The scene
// check agrees with the button except for an empty address, which is not opened but is no scene
// error either.
TEST(privacypolicy, OnlyAbsoluteWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"https://example.org?lang=en#top", true},
        {"", false},
        {"example.org/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"HTTPS://example.org", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) {
        support::Screen screen;
        privacypolicy* button = nullptr;
        screen.open("Home", [&](host::Scene& s) {
            button = &s.create_object("Privacy").add<privacypolicy>();
            button->privacyUrl = c.url;
        });
        host::LogCapture log;
        button->PrivacyButton();
        EXPECT_EQ(log.contains(std::string("open url ") + c.url), c.opened) << c.url;
        EXPECT_EQ(log.contains("not opening"), !c.opened) << c.url;
        // Left empty the button only logs; a wrong address is a scene error.
        EXPECT_EQ(support::check(*button).empty(), c.opened || !*c.url) << c.url;
    }
}

// The address has a valid start and host, so the escape character is what gets it refused. Exactly
// one line may be logged, and that line must not carry the character on to a terminal.
TEST(privacypolicy, ARefusedAddressIsLoggedWithoutItsControlCharacters) {
    host::LogCapture log;
    EXPECT_FALSE(open_page::open("https://example.org/\x1b[2J"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find('\x1b'), std::string::npos);
}

}  // namespace
