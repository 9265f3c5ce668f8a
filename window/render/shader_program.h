#pragma once
// Compiling and linking a GL program from its two stages' sources, shared by every pass of the
// 3D view so each says a failure the same way.

#include <string>

namespace window {

// The linked program, or 0 with `error` naming the stage that failed and the driver's log.
unsigned link_program(const std::string& vertex, const std::string& fragment, std::string& error);

}  // namespace window
