#pragma once
// The privacy button: opens the privacy page in the system browser.

#include <string>

#include "host/core/component.h"

class PrivacyLink : public host::Component {
public:
    std::string privacyUrl;  // the privacy page; an absolute http(s) address, a scene setting

    // Opens privacyUrl; any other kind of address is refused and logged.
    void PrivacyButton();
};
