#pragma once
// Reading values from script words and comparing what the game shows with
// what a script expects. OP is one of == != < <= > >= ~= =~; numbers compare
// as numbers, ~= within 0.001, =~ is a regular-expression search
// (RE2: linear in the text, whatever the pattern).

#include <string>
#include <string_view>

#include "app/script/script_words.h"
#include "host/core/reflect.h"

namespace app {

// Whole words only: "12", "-3", "0.5"; never "nan" or "inf".
bool read_int(std::string_view text, int& out);
bool read_number(std::string_view text, double& out);
// A number within the range of a float, so that nothing reads as infinite.
bool read_float(std::string_view text, float& out);
bool read_bool(std::string_view text, bool& out);  // "true" / "false"

bool read_arg(host::ArgKind kind, const Word& word, host::Arg& out);
// A value for `set`: bool, int, float, text, enumeration (by name or number), asset name.
bool read_field_value(const host::FieldInfo& field, const Word& word, host::FieldValue& out,
                      std::string& error);

// Each returns true when the comparison holds; otherwise false with
// "expected WHAT OP VALUE, got ACTUAL" or the reason it cannot compare.
bool compare_text(const std::string& what, const std::string& actual, const Word& op,
                  const Word& expected, std::string& error);
bool compare_number(const std::string& what, double actual, const Word& op, const Word& expected,
                    std::string& error);
bool compare_field(const std::string& what, const host::FieldInfo& field,
                   const host::FieldValue& actual, const Word& op, const Word& expected,
                   std::string& error);

}  // namespace app
