/*
 * Reads script words as typed values and checks the program's live values against them. Each
 * comparison reads its operator, then works on numbers, a bool or text, whichever fits the value,
 * and returns true when the relation holds. On false, error says either why the two cannot be
 * compared or what was expected and what was found. compare_field chooses by the field's kind and
 * hands what can be written out as text to compare_text, which itself prefers numbers when both
 * sides are numbers.
 */
#include "app/script/script_compare.h"

#include <re2/re2.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "host/core/object.h"
#include "host/core/text.h"
#include "host/scene/scene_files.h"

namespace app {
namespace {

// Near means at most 0.001 apart and needs numbers; Match is a regular expression search and needs
// text. The other six work on both.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Near, Match };

// On failure op stays unset, so a caller has to return before using it.
bool read_op(const Word& word, Op& op, std::string& error) {
    static const std::pair<std::string_view, Op> ops[] = {
        {"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},    {"<=", Op::Le},
        {">", Op::Gt},  {">=", Op::Ge}, {"~=", Op::Near}, {"=~", Op::Match}};
    for (const auto& [text, o] : ops) {
        if (word.is(text)) return op = o, true;
    }
    error = "expected an operator (== != < <= > >= ~= =~), not \"" + word.text + "\"";
    return false;
}

template <class T>
bool holds(Op op, const T& a, const T& b) {
    switch (op) {
        case Op::Eq:
            return a == b;
        case Op::Ne:
            return !(a == b);
        case Op::Lt:
            return a < b;
        case Op::Le:
            return a <= b;
        case Op::Gt:
            return a > b;
        case Op::Ge:
            return a >= b;
        // Near and Match are settled by the callers before they get here.
        default:
            return false;
    }
}

// A float widened to double shows its rounding: 0.1f becomes 0.10000000149. A value that survives
// the trip to float and back is therefore written as a float.
std::string number_text(double value) {
    const float f = static_cast<float>(value);
    return static_cast<double>(f) == value ? host::text(f) : host::text(value);
}

// `=~`: whether `pattern` matches anywhere in `text`. RE2 matches in time linear in the text and
// never recurses on it, so no script's text or pattern can exhaust the stack or the clock; a
// pattern too big for its memory budget does not compile and is reported like any other.
bool regex_search(const std::string& text, const std::string& pattern, bool& found,
                  std::string& error) {
    RE2::Options options;
    // Otherwise RE2 would also log a bad pattern by itself; here it is reported through error
    // alone.
    options.set_log_errors(false);
    const RE2 compiled(pattern, options);
    if (!compiled.ok()) {
        error = in_quotes(pattern) + " is not a regular expression (" + compiled.error() + ")";
        return false;
    }
    // A script that wants the whole text matched has to anchor its pattern with ^ and $.
    found = RE2::PartialMatch(text, compiled);
    return true;
}

// Reads n floats in a row starting at v, so callers pass the address of a vector's first component
// and rely on the others following it in memory.
std::string vector_text(const float* v, int n) {
    std::string out = "(";
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + host::text(v[i]);
    return out + ")";
}

}  // namespace

// The whole word must be the number: "12a" stops before the end, and "+5", " 5" and values beyond
// int fail too. Since out is parsed into directly, "12a" leaves 12 in it despite the false result.
bool read_int(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool read_number(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also accepts "inf" and "nan"; the finite check refuses them, so comparisons need
    // not deal with NaN from a script.
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

bool read_float(std::string_view text, float& out) {
    double number = 0;
    // The range is checked before the cast, because converting a double beyond float's range is
    // undefined. "1e39" is refused here, and out keeps its old value.
    if (!read_number(text, number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(number);
    return true;
}

// Just these two spellings count; "True" and "1" are refused.
bool read_bool(std::string_view text, bool& out) {
    if (text == "true") return out = true, true;
    if (text == "false") return out = false, true;
    return false;
}

// The kind decides how a word is read: "5" becomes an int, a float or the text itself. Values are
// parsed into locals first, so out is untouched on failure. An operation without an argument
// accepts no word.
bool read_arg(host::ArgKind kind, const Word& word, host::Arg& out) {
    switch (kind) {
        case host::ArgKind::None:
            return false;
        case host::ArgKind::Bool: {
            bool b = false;
            if (!read_bool(word.text, b)) return false;
            out = b;
            return true;
        }
        case host::ArgKind::Int: {
            int i = 0;
            if (!read_int(word.text, i)) return false;
            out = i;
            return true;
        }
        case host::ArgKind::Float: {
            float f = 0;
            if (!read_float(word.text, f)) return false;
            out = f;
            return true;
        }
        case host::ArgKind::String:
            out = word.text;
            return true;
    }
    return false;
}

bool read_field_value(const host::FieldInfo& field, const Word& word, host::FieldValue& out,
                      std::string& error) {
    const std::string& text = word.text;
    // Built up front because several branches below fail with the same message.
    const std::string fail =
        field.name + " takes a " + field.type.describe() + ", not " + in_quotes(text);
    switch (field.type.kind) {
        case host::FieldKind::Bool: {
            bool b = false;
            if (!read_bool(text, b)) return error = fail, false;
            out.value = b;
            return true;
        }
        case host::FieldKind::Int: {
            int i = 0;
            if (!read_int(text, i)) return error = fail, false;
            out.value = i;
            return true;
        }
        case host::FieldKind::Float: {
            float f = 0;
            if (!read_float(text, f)) return error = fail, false;
            out.value = f;
            return true;
        }
        // Assets are given by name and stored as text; whether such an asset exists is not checked
        // here.
        case host::FieldKind::String:
        case host::FieldKind::Sprite:
        case host::FieldKind::Clip:
        case host::FieldKind::Material:
            out.value = text;
            return true;
        case host::FieldKind::Enum: {
            int i = 0;
            // Names are tried before numbers. A field without enumeration data accepts neither.
            if (const int* v =
                    field.type.enum_info ? field.type.enum_info->value_of(text) : nullptr) {
                out.value = *v;
                return true;
            }
            // A number is accepted only if the enumeration has a name for it: with 0 to 2 named,
            // "7" is refused.
            if (read_int(text, i) && field.type.enum_info && field.type.enum_info->name_of(i)) {
                out.value = i;
                return true;
            }
            return error = fail, false;
        }
        default:
            error = "set writes bool, int, float, text, enumeration and asset fields; " +
                    field.name + " is " + field.type.describe();
            return false;
    }
}

// Match treats both sides as text. Otherwise two words that both read as numbers compare by value,
// so "10" > "9" and "1.0" == "1" hold. The parameter what is just the label used in the message.
bool compare_text(const std::string& what, const std::string& actual, const Word& op_word,
                  const Word& expected, std::string& error) {
    Op op;
    if (!read_op(op_word, op, error)) return false;
    const std::string& want = expected.text;
    bool ok = false;
    double a = 0, e = 0;
    if (op == Op::Match) {
        if (!regex_search(actual, want, ok, error)) return false;
    } else if (read_number(actual, a) && read_number(want, e)) {
        // With ~=, 1.0005 matches 1 and 1.002 does not.
        ok = op == Op::Near ? std::fabs(a - e) <= 0.001 : holds(op, a, e);
    } else if (op == Op::Near) {
        error = "~= compares numbers; " + in_quotes(actual) + " and " + in_quotes(want) +
                " are not both numbers";
        return false;
    } else {
        // Plain text is ordered character by character, so "b10" < "b9" holds.
        ok = holds(op, actual, want);
    }
    if (ok) return true;
    error = "expected " + what + " " + op_word.text + " " + in_quotes(want) + ", got " +
            in_quotes(actual);
    return false;
}

// Unlike compare_text, this refuses an expected word that is not a number instead of falling back
// to text.
bool compare_number(const std::string& what, double actual, const Word& op_word,
                    const Word& expected, std::string& error) {
    Op op;
    if (!read_op(op_word, op, error)) return false;
    double e = 0;
    if (op == Op::Match) return error = "=~ matches texts, not numbers", false;
    if (!read_number(expected.text, e))
        return error = in_quotes(expected.text) + " is not a number", false;
    // A float value arrives here widened, while the expected word is parsed as a double. For 0.1f,
    // == 0.1 does not hold but ~= 0.1 does; 0.5 is exact in both and passes either way.
    const bool ok = op == Op::Near ? std::fabs(actual - e) <= 0.001 : holds(op, actual, e);
    if (ok) return true;
    error = "expected " + what + " " + op_word.text + " " + expected.text + ", got " +
            number_text(actual);
    return false;
}

namespace {

bool compare_bool(const std::string& what, bool have, const Word& op, const Word& expected,
                  std::string& error) {
    bool want = false;
    Op o;
    if (!read_op(op, o, error)) return false;
    if ((o != Op::Eq && o != Op::Ne) || !read_bool(expected.text, want)) {
        return error = what + " is a bool: compare it with == or != true|false", false;
    }
    // Passes when equality and the operator agree: true != false gives false == false, which
    // holds.
    if ((have == want) == (o == Op::Eq)) return true;
    error = "expected " + what + " " + op.text + " " + expected.text + ", got " +
            (have ? "true" : "false");
    return false;
}

// An enumeration compares by number with a number, else by its name.
bool compare_enum(const std::string& what, const host::FieldInfo& field, int value, const Word& op,
                  const Word& expected, std::string& error) {
    double number = 0;
    if (read_number(expected.text, number)) return compare_number(what, value, op, expected, error);
    // A value without a name is compared and shown as its number. Names are ordered by spelling,
    // not by their numbers.
    const std::string* name = field.type.enum_info ? field.type.enum_info->name_of(value) : nullptr;
    return compare_text(what, name ? *name : std::to_string(value), op, expected, error);
}

// How a value other than a number or a bool reads for a comparison: the text itself, an
// object's path ("null" for none), a vector as "(x, y, z)"; nothing for a list or a binding.
bool value_text(host::FieldKind kind, const host::FieldValue& actual, std::string& out) {
    const auto& v = actual.value;
    switch (kind) {
        case host::FieldKind::String:
        case host::FieldKind::Sprite:
        case host::FieldKind::Clip:
        case host::FieldKind::Material: {
            const auto* s = std::get_if<std::string>(&v);
            return out = s ? *s : std::string(), true;
        }
        case host::FieldKind::Object:
        case host::FieldKind::Component: {
            // A component is shown as the path of its object, so two components of one object read
            // the same. Null pointers of either kind leave this null.
            const host::GameObject* o = nullptr;
            if (auto* p = std::get_if<host::GameObject*>(&v)) o = *p;
            if (auto* c = std::get_if<host::Component*>(&v); c && *c) o = &(*c)->object();
            return out = o ? host::object_path(*o) : "null", true;
        }
        case host::FieldKind::Vec2:
            return out = vector_text(&std::get<host::Vec2>(v).x, 2), true;
        case host::FieldKind::Vec3:
            return out = vector_text(&std::get<host::Vec3>(v).x, 3), true;
        case host::FieldKind::Color:
            return out = vector_text(&std::get<host::Color>(v).r, 4), true;
        default:
            return false;
    }
}

}  // namespace

// The value must hold the type that the field's kind stands for, because std::get throws on
// another one.
bool compare_field(const std::string& what, const host::FieldInfo& field,
                   const host::FieldValue& actual, const Word& op, const Word& expected,
                   std::string& error) {
    const auto& v = actual.value;
    switch (field.type.kind) {
        case host::FieldKind::Bool:
            return compare_bool(what, std::get<bool>(v), op, expected, error);
        case host::FieldKind::Int:
            // A double holds a 32-bit int exactly, so nothing is lost on the way.
            return compare_number(what, std::get<int>(v), op, expected, error);
        case host::FieldKind::Float:
            return compare_number(what, std::get<float>(v), op, expected, error);
        case host::FieldKind::Enum:
            return compare_enum(what, field, std::get<int>(v), op, expected, error);
        case host::FieldKind::List:
            error = what + " is a list of " + std::to_string(std::get<host::FieldList>(v).size()) +
                    " entries; compare an entry with [i]";
            return false;
        default:
            break;
    }
    std::string shown;
    // A vector has to be written as it is shown, spaces included, such as "(1, 2, 3)". A text
    // field holding "10" still compares as a number with a numeric word.
    if (value_text(field.type.kind, actual, shown)) {
        return compare_text(what, shown, op, expected, error);
    }
    error = what + " cannot be compared";
    return false;
}

}  // namespace app
