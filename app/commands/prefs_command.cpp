// `hunt prefs`: reads and writes the saved progress by hand.
//
//   hunt prefs list                          every key, its type and value, sorted by key
//   hunt prefs get KEY int|float|string      the value as the game would read it
//   hunt prefs set KEY int|float|string VALUE  writes and saves at once
//
// Reads follow the game's rules: an absent key, or one stored with another type, prints 0, 0 or
// an empty line. A bad type word or a value that does not parse as a whole is refused with exit
// status 2 before the store is touched; a store that cannot be opened or saved gives status 1.

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "app/commands/command.h"
#include "app/session/store_access.h"
#include "host/core/text.h"

namespace app {
namespace {

constexpr int usage_error = 2;
constexpr int store_error = 1;

enum class ValueType { integer, real, text };

std::optional<ValueType> parse_type(std::string_view word) {
    if (word == "int") return ValueType::integer;
    if (word == "float") return ValueType::real;
    if (word == "string") return ValueType::text;
    return std::nullopt;
}

std::optional<ValueType> parse_type_or_report(std::string_view word) {
    const auto type = parse_type(word);
    if (!type)
        std::cerr << "hunt prefs: unknown type \"" << word << "\": use int, float or string\n";
    return type;
}

const char* type_word(const host::PrefValue& value) {
    if (std::holds_alternative<int>(value)) return "int";
    if (std::holds_alternative<float>(value)) return "float";
    return "string";
}

// Parses the whole text or nothing: "12x" is not 12.
std::optional<host::PrefValue> parse_value(ValueType type, const std::string& text,
                                           std::string& error) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (type == ValueType::integer) {
        int value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec == std::errc::result_out_of_range) {
            error = "\"" + text + "\" is out of the range of an int";
        } else if (ec != std::errc{} || ptr != end || text.empty()) {
            error = "\"" + text + "\" is not a whole number";
        } else {
            return value;
        }
        return std::nullopt;
    }
    if (type == ValueType::real) {
        float value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec == std::errc::result_out_of_range) {
            error = "\"" + text + "\" is out of the range of a float";
        } else if (ec != std::errc{} || ptr != end || text.empty()) {
            error = "\"" + text + "\" is not a number";
        } else if (!std::isfinite(value)) {
            error = "\"" + text + "\" is not a finite number";
        } else {
            return value;
        }
        return std::nullopt;
    }
    return text;
}

std::string format(const host::PrefValue& value) {
    if (const int* integer = std::get_if<int>(&value)) return host::text(*integer);
    if (const float* real = std::get_if<float>(&value)) return host::text(*real);
    return std::get<std::string>(value);
}

// Keys and strings come from scene object names and may hold anything; a tab or a line break
// must not split a line of the listing.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

struct Arguments {
    std::string key;
    std::string type;
    std::string value;
};

int list_keys(const GlobalOptions& options) {
    const auto prefs = open_store_or_report(options, std::cerr);
    if (!prefs) return store_error;
    for (const auto& [key, value] : prefs->values()) {
        std::cout << escaped(key) << '\t' << type_word(value) << '\t' << escaped(format(value))
                  << '\n';
    }
    return 0;
}

int get_key(const GlobalOptions& options, const Arguments& arguments) {
    const auto type = parse_type_or_report(arguments.type);
    if (!type) return usage_error;
    const auto prefs = open_store_or_report(options, std::cerr);
    if (!prefs) return store_error;
    switch (*type) {
        case ValueType::integer:
            std::cout << host::text(prefs->get_int(arguments.key));
            break;
        case ValueType::real:
            std::cout << host::text(prefs->get_float(arguments.key));
            break;
        case ValueType::text:
            std::cout << prefs->get_string(arguments.key);
            break;
    }
    std::cout << '\n';
    return 0;
}

int set_key(const GlobalOptions& options, const Arguments& arguments) {
    const auto type = parse_type_or_report(arguments.type);
    if (!type) return usage_error;
    std::string error;
    const auto value = parse_value(*type, arguments.value, error);
    if (!value) {
        std::cerr << "hunt prefs: " << error << "; nothing was written\n";
        return usage_error;
    }
    const auto prefs = open_store_or_report(options, std::cerr);
    if (!prefs) return store_error;
    if (const int* integer = std::get_if<int>(&*value)) {
        prefs->set_int(arguments.key, *integer);
    } else if (const float* real = std::get_if<float>(&*value)) {
        prefs->set_float(arguments.key, *real);
    } else {
        prefs->set_string(arguments.key, std::get<std::string>(*value));
    }
    return prefs->save() ? 0 : store_error;
}

const CommandRegistration registration{
    "prefs", "read and write the saved progress",
    [](CLI::App& command, const GlobalOptions& options, int& exit_status) {
        command.require_subcommand(1);
        auto arguments = std::make_shared<Arguments>();

        CLI::App* list =
            command.add_subcommand("list", "every key with its type and value, sorted by key");
        list->fallthrough();
        list->callback([&options, &exit_status] { exit_status = list_keys(options); });

        CLI::App* get = command.add_subcommand("get", "print one value as the game reads it");
        get->fallthrough();
        get->add_option("KEY", arguments->key, "the key, exactly")->required();
        get->add_option("TYPE", arguments->type, "int, float or string")->required();
        get->callback(
            [&options, &exit_status, arguments] { exit_status = get_key(options, *arguments); });

        CLI::App* set = command.add_subcommand("set", "write one value and save");
        set->fallthrough();
        set->add_option("KEY", arguments->key, "the key, exactly")->required();
        set->add_option("TYPE", arguments->type, "int, float or string")->required();
        set->add_option("VALUE", arguments->value, "the value, parsed as a whole")->required();
        set->callback(
            [&options, &exit_status, arguments] { exit_status = set_key(options, *arguments); });
    }};

}  // namespace
}  // namespace app
