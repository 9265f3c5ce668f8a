#include "host/core/text.h"

#include <charconv>
#include <cmath>

namespace host {
namespace {

template <class F>
std::string general(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    const F magnitude = std::fabs(value);
    // Plain decimals for every amount the game can reach; an exponent only for
    // numbers no balance or timer ever holds.
    const bool plain = magnitude == 0 || (magnitude >= F(1e-5) && magnitude < F(1e15));
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    std::string out(buffer, result.ptr);
    if (out == "-0") out = "0";
    return out;
}

}  // namespace

std::string text(bool value) { return value ? "True" : "False"; }
std::string text(int value) { return std::to_string(value); }
std::string text(float value) { return general(value); }
std::string text(double value) { return general(value); }

}  // namespace host
