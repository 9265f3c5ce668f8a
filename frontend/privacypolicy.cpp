#include "frontend/privacypolicy.h"

#include "host/reflect.h"
#include "host/url.h"

void privacypolicy::PrivacyButton() { host::open_url(privacyUrl); }

namespace {

// clang-format off
const host::Reflect<privacypolicy> reflect_privacypolicy =
    host::Reflect<privacypolicy>("privacypolicy")
        .field("privacyUrl", &privacypolicy::privacyUrl)
        .check([](const privacypolicy& p, host::CheckReport& report) {
            if (!p.privacyUrl.empty() && !host::url_is_openable(p.privacyUrl)) {
                report.push_back("privacyUrl must be an absolute http:// or https:// address, is \"" +
                                 p.privacyUrl + "\"");
            }
        })
        .op("PrivacyButton", &privacypolicy::PrivacyButton);
// clang-format on

}  // namespace
