// The privacy button hands its setting to the browser, web addresses only.
#include "frontend/PrivacyLink.h"

#include <gtest/gtest.h>

#include "host/ui/url.h"
#include "support/screen_fixture.h"

namespace {

TEST(PrivacyLink, OpensItsAddressAndNothingButAWebAddress) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"https://example.org/\n; rm -rf ~", false},
    };
    for (const Case& c : cases) {
        support::Screen screen;
        PrivacyLink* button = nullptr;
        screen.open("Home", [&](host::Scene& s) {
            button = &s.create_object("Privacy").add<PrivacyLink>();
            button->privacyUrl = c.url;
        });
        host::clear_opened_urls();
        button->PrivacyButton();
        EXPECT_EQ(host::opened_urls(),
                  c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{})
            << c.url;
        // Left empty the button does nothing; a wrong address is a scene error.
        const host::CheckReport report = support::check(*button);
        EXPECT_EQ(report.empty(), c.opened || !*c.url) << c.url;
        for (const std::string& problem : report) {
            EXPECT_EQ(problem.rfind("privacyUrl ", 0), 0u) << problem;
        }
    }
    host::clear_opened_urls();
}

}  // namespace
