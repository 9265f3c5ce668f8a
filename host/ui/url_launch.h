#pragma once
// Handing an accepted address to whatever shows web pages: the desktop starts the system's
// opener; a build for another platform links its own definition instead.

#include <string>

namespace host {

// Opens `url` (already checked by open_url) without waiting; false when it could not start.
bool launch_url(const std::string& url);

}  // namespace host
