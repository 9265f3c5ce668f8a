/*
 * Hashes text, the preference store and a folder of files into 64-bit values for comparing runs,
 * and computes a table-driven CRC-32. The store and folder digests feed one Digest piece by piece,
 * so the order of the pieces and the separators between them are part of the result: change either
 * and digests already recorded no longer match.
 */
#include "app/replay/digest.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "game/prefs_keys.h"
#include "host/core/text.h"

namespace app::replay {

void Digest::add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        // The xor comes before the multiply, which is what makes this FNV-1a; swapped, the values
        // would differ.
        hash_ ^= c;
        hash_ *= 0x100000001b3ull;
    }
}

void Digest::add_line(std::string_view line) {
    add(line);
    add("\n");
}

std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count. With no input the final xor cancels
    // it, so an empty string gives 0.
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::uint64_t store_digest(const host::PrefValues& values) {
    Digest d;
    for (const auto& [key, value] : values) {
        // The front end's own keys (the player's settings, the help once shown) are written by
        // the window outside the game's frames, and the game never reads them: a replay cannot
        // and need not reach them.
        if (key.starts_with(frontend_keys::prefix)) continue;
        d.add(key);
        d.add("\t");
        // The type's word is hashed too, so the int 1 and the string "1" differ.
        if (const int* i = std::get_if<int>(&value)) {
            d.add("int\t");
            d.add_line(std::to_string(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            d.add("float\t");
            d.add_line(host::text(*f));
        } else {
            d.add("string\t");
            d.add_line(std::get<std::string>(value));
        }
    }
    return d.value();
}

std::uint64_t folder_digest(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) return 0;
    // Directory iteration has no set order; sorting makes the digest repeatable.
    std::sort(files.begin(), files.end());
    Digest d;
    for (const fs::path& file : files) {
        d.add_line(file.lexically_relative(folder).generic_string());
        std::ifstream in(file, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        // The size ahead of the content tells where the content ends, as no separator follows it.
        d.add_line(std::to_string(content.size()));
        d.add(content);
    }
    return d.value();
}

std::string hex(std::uint64_t value) {
    // Sixteen digits and the terminating zero.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(value));
    return out;
}

}  // namespace app::replay
