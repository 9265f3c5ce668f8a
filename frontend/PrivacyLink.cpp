/*
 * Opens the configured page on a button press and has the scene check examine its address.
 */
#include "frontend/PrivacyLink.h"

#include "game/scene_ops.h"
#include "host/core/reflect.h"
#include "host/ui/url.h"

void PrivacyLink::PrivacyButton() { host::open_url(privacyUrl); }

namespace {

// clang-format off
const host::Reflect<PrivacyLink> reflect_privacypolicy =
    host::Reflect<PrivacyLink>("privacypolicy")
        .field("privacyUrl", &PrivacyLink::privacyUrl)
        .check([](const PrivacyLink& p, host::CheckReport& report) {
            // Passes the field's name along, so the report can say which setting is wrong.
            scene_ops::check_page_address("privacyUrl", p.privacyUrl, report);
        })
        .op("PrivacyButton", &PrivacyLink::PrivacyButton);
// clang-format on

}  // namespace
