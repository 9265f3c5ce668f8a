/*
 * Registers Look for reflection and checks that its size has no negative axis, using a helper that
 * builds the message for any named size field.
 */
#include "host/looks/look.h"

#include <sstream>

namespace host {

// Returns an empty string when the size is fine, zeros included. It stops at the first bad axis:
// (1, -2, -3) reports y with -2 and says nothing of z.
std::string negative_size_problem(std::string_view field, Vec3 size) {
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        if (size[axis] < 0) {
            std::ostringstream out;
            out << field << " has a negative " << kAxes[axis] << " (" << size[axis]
                << "); a size is at least 0 on every axis";
            return out.str();
        }
    }
    return {};
}

namespace {

const auto reflect_look = Reflect<Look>("Look")
                              .field("shape", &Look::shape)
                              .field("size", &Look::size)
                              .field("offset", &Look::offset)
                              .field("rotation", &Look::rotation)
                              .field("color", &Look::color)
                              .field("motion", &Look::motion)
                              .check([](const Look& look, CheckReport& report) {
                                  std::string problem = negative_size_problem("size", look.size);
                                  // An empty problem must not be pushed, or a good look would
                                  // carry a blank report.
                                  if (!problem.empty()) report.push_back(std::move(problem));
                              });

}  // namespace
}  // namespace host
