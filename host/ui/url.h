#pragma once
// Opening a web address in the system browser.
//
// Only an absolute http:// or https:// address with a host, and without
// spaces or control characters, is opened; anything else is refused with a
// log line. Real opening hands the address to "xdg-open" as one argument of
// an argument vector (never through a shell) and does not wait for the
// browser. Headless runs and tests, the default, record and log the address
// instead; the window front end switches real opening on.

#include <string>
#include <string_view>
#include <vector>

namespace host {

// True when the address was accepted (opened, or recorded headless).
bool open_url(std::string_view url);
bool url_is_openable(std::string_view url);

// Process-wide switch; off (headless) by default.
void set_real_url_opening(bool real);
bool real_url_opening();

// Every accepted address, in order, since the start or the last clear.
const std::vector<std::string>& opened_urls();
void clear_opened_urls();

}  // namespace host
