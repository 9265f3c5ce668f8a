// `hunt prefs`: reads and writes the saved progress by hand.
//
//   hunt prefs list                          every key, its type and value, sorted by key
//   hunt prefs get KEY int|float|string      the value as the game would read it
//   hunt prefs set KEY int|float|string VALUE  writes and saves at once
//
// The reading commands (list, get) never create a store: on a path that holds none they say so
// and exit with status 1. `get` prints the value only when the key holds one of the type asked
// for; an absent key says "not set", a key of another type what it is stored as, both with
// status 1 (the game itself would read them as 0, 0 or ""). A bad type word or a value that does
// not parse as a whole is refused with exit status 2 before the store is touched; a store that
// cannot be opened or saved gives status 1.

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

struct Arguments {
    std::string key;
    std::string type;
    std::string value;
};

int list_keys(const GlobalOptions& options) {
    const auto prefs = open_store_or_report(options, std::cerr, host::PrefsFile::Mode::existing);
    if (!prefs) return store_error;
    for (const auto& [key, value] : prefs->values()) std::cout << listing_line(key, value) << '\n';
    return 0;
}

const char* type_word(ValueType type) {
    static constexpr const char* words[] = {"int", "float", "string"};
    return words[static_cast<int>(type)];
}

int get_key(const GlobalOptions& options, const Arguments& arguments) {
    const auto type = parse_type_or_report(arguments.type);
    if (!type) return usage_error;
    const auto prefs = open_store_or_report(options, std::cerr, host::PrefsFile::Mode::existing);
    if (!prefs) return store_error;
    const auto found = prefs->values().find(arguments.key);
    if (found == prefs->values().end()) {
        std::cerr << "hunt prefs: \"" << arguments.key << "\" is not set\n";
        return store_error;
    }
    const char* stored = app::type_word(found->second);
    if (std::string_view(stored) != type_word(*type)) {
        std::cerr << "hunt prefs: \"" << arguments.key << "\" is stored as " << stored << ", not "
                  << type_word(*type) << '\n';
        return store_error;
    }
    std::cout << value_text(found->second) << '\n';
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
