#pragma once
// The on-screen joystick's named axes: "Horizontal" and "Vertical" smoothed
// (the move stick), "H1" and "V1" raw (the look pad).

#include <string_view>

#include "host/input.h"
#include "host/world.h"

namespace joystick {

inline float axis(std::string_view name) { return host::input().axis(name); }
inline float axis_raw(std::string_view name) { return host::input().axis(name); }

}  // namespace joystick
