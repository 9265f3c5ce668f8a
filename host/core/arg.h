#pragma once
// The argument of a bindable operation: no argument, or one bool, int, float or string. Apart
// from the registry so that whoever only passes arguments along (the input feed) needs none of it.

#include <string>
#include <string_view>
#include <variant>

namespace host {

using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
std::string_view arg_kind_name(ArgKind kind);

}  // namespace host
