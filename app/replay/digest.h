#pragma once
// Digests that tell two runs apart: a 64-bit FNV-1a over text (the log, the result lines, the
// store's values, the scene files), and the CRC-32 that guards each section of a record file.
// Neither is meant to resist tampering; they catch damage and divergence.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/store/prefs.h"

namespace app::replay {

class Digest {
public:
    void add(std::string_view bytes);
    // One line of text, ended so that "ab","c" and "a","bc" differ.
    void add_line(std::string_view line);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::uint32_t crc32(std::string_view bytes);

// Every key with its type and value, in key order, but for the front end's own ("frontend/...").
std::uint64_t store_digest(const host::PrefValues& values);
// Every file under the folder (relative name and content), in name order; 0 when the folder
// cannot be read.
std::uint64_t folder_digest(const std::filesystem::path& folder);

// 16 hexadecimal digits.
std::string hex(std::uint64_t value);

}  // namespace app::replay
