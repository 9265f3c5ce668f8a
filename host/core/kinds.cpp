/*
 * Hands each class a number on first sight and keeps it for the life of the process.
 */
#include "host/core/kinds.h"

#include <typeindex>
#include <unordered_map>

namespace host {

std::uint16_t kind_of(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint16_t> kinds;
    const auto [at, fresh] = kinds.try_emplace(type, 0);
    if (fresh) {
        const std::size_t next = kinds.size();  // this one included: the first kind is 1
        // From the 1024th class on they share kMaxKinds, which is_kind_a answers by casting.
        at->second = next < kMaxKinds ? static_cast<std::uint16_t>(next) : kMaxKinds;
    }
    return at->second;
}

}  // namespace host
