#pragma once
// The one place the front end asks the system browser to open a page (the
// privacy page, the store page). Addresses come from scene settings, so only
// an absolute http(s) address is let through.

#include <string_view>

namespace open_page {

// True when the request was passed on; a refused address is logged.
bool open(std::string_view url);

// An absolute http:// or https:// address with a host and no whitespace or
// control characters.
bool acceptable(std::string_view url);

}  // namespace open_page
