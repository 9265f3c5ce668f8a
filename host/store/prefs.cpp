/*
 * Serves typed reads and writes from one in-memory map: the getters share a lookup that checks the
 * held type, the setters an insert-or-overwrite.
 */
#include "host/store/prefs.h"

namespace host {
namespace {

template <class T>
T read(const PrefValues& values, std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end()) return T{};
    // After set_int("a", 5), a float read finds the key but get_if gives null, so 0.0f is
    // returned.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : T{};
}

}  // namespace

int MemoryPrefs::get_int(std::string_view key) const { return read<int>(values_, key); }

float MemoryPrefs::get_float(std::string_view key) const { return read<float>(values_, key); }

std::string MemoryPrefs::get_string(std::string_view key) const {
    return read<std::string>(values_, key);
}

void MemoryPrefs::set_int(std::string_view key, int value) { put(key, value); }

void MemoryPrefs::set_float(std::string_view key, float value) { put(key, value); }

void MemoryPrefs::set_string(std::string_view key, std::string_view value) {
    // Stores an owned copy, so the text outlives the caller's buffer.
    put(key, std::string(value));
}

void MemoryPrefs::put(std::string_view key, PrefValue value) {
    // Most writes overwrite a key that exists; look it up first so they cost no key copy.
    const auto found = values_.find(key);
    if (found != values_.end()) {
        // Replaces the held type along with the value, so the last write decides which getter sees
        // it.
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

}  // namespace host
