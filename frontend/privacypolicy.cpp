#include "frontend/privacypolicy.h"

#include "frontend/open_page.h"
#include "host/reflect.h"

void privacypolicy::PrivacyButton() { open_page::open(privacyUrl); }

namespace {

// clang-format off
const host::Reflect<privacypolicy> reflect_privacypolicy =
    host::Reflect<privacypolicy>("privacypolicy")
        .field("privacyUrl", &privacypolicy::privacyUrl)
        .check([](const privacypolicy& p, host::CheckReport& report) {
            if (!p.privacyUrl.empty() && !open_page::acceptable(p.privacyUrl)) {
                report.push_back("privacyUrl must be an absolute http:// or https:// address, is \"" +
                                 p.privacyUrl + "\"");
            }
        })
        .op("PrivacyButton", &privacypolicy::PrivacyButton);
// clang-format on

}  // namespace
