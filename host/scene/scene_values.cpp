// Plain field values of scene files: numbers, texts, vectors, colours, enumerations,
// asset names and lists, and the wording of the loader's messages. References and
// bindings are in scene_references.cpp, the rules that run once every value is in
// place in scene_rules.cpp.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

#include "host/scene/scene_loader.h"

namespace host::scene_file {
namespace {

// Levenshtein distance, ignoring case, for "did you mean" hints.
std::size_t distance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table is enough: row[j] holds the distance between the part of
    // `a` read so far and the first j characters of `b`. Before anything of `a` is read, that is j
    // insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // row[j - 1] is overwritten before row[j] needs its old value, so the previous row's left
        // neighbour is carried along here.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // std::tolower is undefined for negative values, which a plain char can hold for bytes
            // above 0x7F, hence the casts.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of dropping a character of `a`, inserting one of `b`, or pairing the
            // two, which is free when they match. "dear" against "Deer" costs 1: the case is
            // ignored and one letter is swapped.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

bool read_hex_colour(const std::string& text, Color& out) {
    // The two allowed lengths leave whole pairs of digits after the '#', so the loops below
    // neither read past the text nor fill more than four channels.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha stays 1 when the text has only six digits.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                       : -1;
            if (digit < 0) return false;
            // Two digits make one byte: "8f" gives 8 * 16 + 15 = 143, which becomes about 0.56
            // once divided by 255.
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Refuses whatever could make a name act as a path: separators of either style, the two dot
// folders and control characters. An empty name passes, as do dots inside a longer name.
bool asset_name(const std::string& name) {
    if (name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, the bytes of a multi-byte character could be negative and be taken for
        // control characters.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

bool convert_bool(const Json& value, FieldValue& out, std::string& error) {
    // Strict on purpose of the type: 0, 1 and "true" are refused, not converted.
    if (!value.is_boolean()) {
        error = "expects true or false, got " + describe(value);
        return false;
    }
    out.value = value.get<bool>();
    return true;
}

bool convert_int(const Json& value, FieldValue& out, std::string& error) {
    int i = 0;
    // A number written as 3.0 is accepted too, since whole_number() goes by the value and not by
    // the notation.
    if (!read_int(value, i, error)) return false;
    out.value = i;
    return true;
}

bool convert_float(const Json& value, FieldValue& out, std::string& error) {
    float f = 0;
    if (!read_float(value, f, error)) return false;
    out.value = f;
    return true;
}

bool convert_string(const Json& value, FieldValue& out, std::string& error) {
    if (!value.is_string()) {
        error = "expects a text, got " + describe(value);
        return false;
    }
    out.value = value.get<std::string>();
    return true;
}

bool convert_vec2(const Json& value, FieldValue& out, std::string& error) {
    // Left unset: with a minimum and maximum of 2, read_number_list() either fills both entries or
    // returns false.
    float v[2];
    static constexpr const char* names[] = {"x", "y"};
    if (!read_number_list(value, 2, 2, names, "[x, y]", v, error)) return false;
    out.value = Vec2{v[0], v[1]};
    return true;
}

bool convert_vec3(const Json& value, FieldValue& out, std::string& error) {
    float v[3];
    static constexpr const char* names[] = {"x", "y", "z"};
    if (!read_number_list(value, 3, 3, names, "[x, y, z]", v, error)) return false;
    out.value = Vec3{v[0], v[1], v[2]};
    return true;
}

bool convert_colour(const Json& value, FieldValue& out, std::string& error) {
    // The fourth entry keeps its 1 when the list has only three numbers, which makes the colour
    // opaque.
    float v[4] = {1, 1, 1, 1};
    Color c;
    // A text that is not a hex colour falls through to the list reader, which refuses it with a
    // message that names both notations. Listed channels are not limited to 0..1; hex ones cannot
    // leave it.
    if (value.is_string() && read_hex_colour(value.get<std::string>(), c)) {
        out.value = c;
        return true;
    }
    static constexpr const char* names[] = {"r", "g", "b", "a"};
    if (!read_number_list(value, 3, 4, names, "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"",
                          v, error)) {
        return false;
    }
    out.value = Color{v[0], v[1], v[2], v[3]};
    return true;
}

// " (Beast: deer, bear, stag)", for messages only.
std::string enum_names(const EnumInfo* info) {
    std::vector<std::string_view> names;
    if (info) {
        for (const auto& [v, n] : info->entries) names.push_back(n);
    }
    // Without enumeration info this reads " (?: none)", so a message can still be built.
    return " (" + (info ? info->type_name : std::string("?")) + ": " + list_names(names) + ")";
}

// An enumeration's value by name or by number.
bool convert_enum(const FieldType& type, const Json& value, FieldValue& out, std::string& error) {
    const EnumInfo* info = type.enum_info;
    // A text with no enumeration info goes on to the number branch, fails there and gets the
    // general message.
    if (value.is_string() && info) {
        if (const int* v = info->value_of(value.get_ref<const std::string&>())) {
            out.value = *v;
            return true;
        }
        error = "unknown value " + describe(value) + enum_names(info);
        return false;
    }
    long long whole = 0;
    // The range is tested before the cast, so a large number cannot be cut down to one that
    // happens to have a name. A number without a name is refused as well.
    if (whole_number(value, whole) && info && whole >= INT_MIN && whole <= INT_MAX &&
        info->name_of(static_cast<int>(whole))) {
        out.value = static_cast<int>(whole);
        return true;
    }
    error =
        "expects one of the names or numbers of" + enum_names(info) + ", got " + describe(value);
    return false;
}

}  // namespace

// Takes any JSON number with a whole value that fits a long long; `out` is left alone on failure.
bool whole_number(const Json& value, long long& out) {
    // Must come before the is_number_integer() test, which is also true for unsigned numbers and
    // would let one above LLONG_MAX through to a signed read.
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (value.is_number_integer()) return out = value.get<long long>(), true;
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Up to 9e15, just under 2^53, a double holds every whole number exactly and the cast is
        // in range. So 3.0 gives 3, while 3.5, 1e16 and infinity are refused.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e15) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

bool read_int(const Json& value, int& out, std::string& error) {
    long long whole = 0;
    if (!whole_number(value, whole)) {
        error = "expects a whole number, got " + describe(value);
        return false;
    }
    if (whole < INT_MIN || whole > INT_MAX) {
        error = "expects a whole number that fits an int, got " + describe(value);
        return false;
    }
    out = static_cast<int>(whole);
    return true;
}

bool read_float(const Json& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = "expects a number, got " + describe(value);
        return false;
    }
    const double d = value.get<double>();
    // Checked while still a double, because narrowing a value beyond the float range is undefined.
    // Only size counts: lost digits are accepted, and a tiny value may become 0.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        error = "expects a number that fits a float, got " + describe(value);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// `names` and `out` need room for `max` entries. Entries the list leaves out keep what the caller
// put in `out`, which is how optional ones get their defaults.
bool read_number_list(const Json& value, std::size_t min, std::size_t max,
                      const char* const names[], std::string_view shape, float* out,
                      std::string& error) {
    if (!value.is_array() || value.size() < min || value.size() > max) {
        error = "expects " + std::string(shape) + ", got " + describe(value);
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        // read_float() cannot tell which entry failed, so its message is dropped and one with the
        // entry's name is built. For [1, "a"] read as [x, y], it says that y (the text "a") is not
        // a number.
        std::string ignored;
        if (read_float(value[i], out[i], ignored)) continue;
        error = "expects " + std::string(shape) + ", got a list whose " + names[i] + " (" +
                describe(value[i]) + ")" +
                (value[i].is_number() ? " does not fit a float" : " is not a number");
        // Entries before the bad one are already in `out` by now, so callers must not use it after
        // a false.
        return false;
    }
    return true;
}

std::string list_names(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out.empty() ? "none" : out;
}

std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + value.dump();
        case Json::value_t::string: {
            std::string text = value.get<std::string>();
            // Cuts by bytes to 37 plus three dots, 40 in all, so a long text cannot swamp the
            // message.
            if (text.size() > 40) text = text.substr(0, 37) + "...";
            // Replacing broken characters keeps a cut multi-byte character printable.
            return "the text " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

std::string closest(std::string_view name, const std::vector<std::string_view>& candidates) {
    // The distance takes time in proportion to the product of both lengths; this limit and the one
    // below cap it at 64 by 64 steps per candidate.
    if (name.size() > 64) return {};
    std::string_view best;
    // Starts one above the largest distance still worth a hint: 2 for names of up to 8 characters,
    // a third of the length beyond that. A 12-character name allows 4 edits.
    std::size_t best_distance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (std::string_view c : candidates) {
        if (c.size() > 64) continue;
        const std::size_t d = distance(name, c);
        // Strictly less, so the first of several equally close candidates wins. If none is close
        // enough, `best` stays empty and the result is an empty text.
        if (d < best_distance) best = c, best_distance = d;
    }
    return std::string(best);
}

std::string did_you_mean(std::string_view name, const std::vector<std::string_view>& candidates) {
    const std::string hint = closest(name, candidates);
    return hint.empty() ? std::string() : " (did you mean \"" + hint + "\"?)";
}

// Picks the converter by the field's kind. Lists come back here for each entry, and `owner` is
// handed on only to the kinds that take it. The error does not name the field.
bool Loader::convert(const FieldType& type, const Json& value, GameObject& owner, FieldValue& out,
                     std::string& error) {
    switch (type.kind) {
        case FieldKind::Bool:
            return convert_bool(value, out, error);
        case FieldKind::Int:
            return convert_int(value, out, error);
        case FieldKind::Float:
            return convert_float(value, out, error);
        case FieldKind::String:
            return convert_string(value, out, error);
        case FieldKind::Vec2:
            return convert_vec2(value, out, error);
        case FieldKind::Vec3:
            return convert_vec3(value, out, error);
        case FieldKind::Color:
            return convert_colour(value, out, error);
        case FieldKind::Enum:
            return convert_enum(type, value, out, error);
        case FieldKind::Object:
        case FieldKind::Component:
            return convert_reference(type, value, owner, out, error);
        case FieldKind::Sprite:
        case FieldKind::Material:
        case FieldKind::Clip:
            return convert_asset(type, value, out, error);
        case FieldKind::List:
            return convert_list(type, value, owner, out, error);
        case FieldKind::Binding:
            return convert_binding(value, owner, out, error);
    }
    // Reached only by a kind without a case above, since every case returns.
    error = "the field's type is unknown";
    return false;
}

// A sprite, material or clip: a name (never a path), or null for none. A clip must be in the
// scene's clip table, so its length is known.
bool Loader::convert_asset(const FieldType& type, const Json& value, FieldValue& out,
                           std::string& error) {
    const std::string_view what = field_kind_name(type.kind);
    // Null is stored as no value at all, which differs from an empty name: that one passes the
    // checks below and is stored as an empty text.
    if (value.is_null()) {
        out.value = std::monostate{};
        return true;
    }
    if (!value.is_string()) {
        error = "expects a " + std::string(what) + " name, got " + describe(value);
        return false;
    }
    const std::string& name = value.get_ref<const std::string&>();
    if (!asset_name(name)) {
        error = describe(value) + " is not an asset name (a name, never a path)";
        return false;
    }
    // clips_ has to be filled before any clip field is converted, or good names would be refused
    // here. Sprite and material names are not looked up at this point.
    if (type.kind == FieldKind::Clip && !name.empty() && !clips_.count(name)) {
        error = "clip \"" + name + "\" is not in the scene's clip table (add \"" + name +
                "\": LENGTH_IN_SECONDS to \"assets\": {\"clips\": {...}})";
        return false;
    }
    out.value = name;
    return true;
}

bool Loader::convert_list(const FieldType& type, const Json& value, GameObject& owner,
                          FieldValue& out, std::string& error) {
    if (!value.is_array()) {
        error = "expects a list, got " + describe(value);
        return false;
    }
    if (!type.element) {
        error = "the field's entry type is unknown";
        return false;
    }
    FieldList list;
    list.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        FieldValue element;
        std::string element_error;
        // The recursion allows lists of lists, and each level puts its index in front: "entry 2:
        // entry 0: expects a number, got null".
        if (!convert(*type.element, value[i], owner, element, element_error)) {
            error = "entry " + std::to_string(i) + ": " + element_error;
            return false;
        }
        list.push_back(std::move(element));
    }
    // Set only once every entry has converted, so a bad entry never leaves a partial list in
    // `out`. An empty list is valid.
    out.value = std::move(list);
    return true;
}

}  // namespace host::scene_file
