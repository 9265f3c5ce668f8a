/*
 * The button hands the configured address to host::open_url as it is, and the check puts the same
 * field through the page address rule that the result screen also uses.
 */
#include "frontend/privacypolicy.h"

#include "game/scene_ops.h"
#include "host/core/reflect.h"
#include "host/ui/url.h"

void privacypolicy::PrivacyButton() { host::open_url(privacyUrl); }

namespace {

// clang-format off
const host::Reflect<privacypolicy> reflect_privacypolicy =
    host::Reflect<privacypolicy>("privacypolicy")
        .field("privacyUrl", &privacypolicy::privacyUrl)
        .check([](const privacypolicy& p, host::CheckReport& report) {
            scene_ops::check_page_address("privacyUrl", p.privacyUrl, report);
        })
        .op("PrivacyButton", &privacypolicy::PrivacyButton);
// clang-format on

}  // namespace
