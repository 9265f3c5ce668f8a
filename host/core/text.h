#pragma once
// How numbers and flags are written wherever the game shows or logs them.

#include <concepts>
#include <string>
#include <string_view>

namespace host {

// "True" / "False", the way the game writes flags in texts and log lines.
std::string text(bool value);
std::string text(int value);
template <std::integral I>
requires(!std::same_as<I, bool>) std::string text(I value) { return std::to_string(value); }
// General format: the shortest text that reads back as the same float, with no
// fractional part for a whole amount (500, 1500, 0.5).
std::string text(float value);
std::string text(double value);
inline std::string text(std::string_view value) { return std::string(value); }
inline std::string text(const char* value) { return value; }
inline std::string text(const std::string& value) { return value; }

}  // namespace host
