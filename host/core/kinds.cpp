#include "host/core/kinds.h"

#include <typeindex>
#include <unordered_map>

namespace host {

std::uint16_t kind_of(const std::type_info& type) {
    // By the type's record first: a scene load attaches thousands of components, and hashing
    // each one's type name was a good part of copying a scene. Two records of one type (from
    // two shared objects) still meet in the table by name, so they get the same kind.
    static std::unordered_map<const std::type_info*, std::uint16_t> by_record;
    if (auto known = by_record.find(&type); known != by_record.end()) return known->second;
    static std::unordered_map<std::type_index, std::uint16_t> kinds;
    const auto [at, fresh] = kinds.try_emplace(type, 0);
    if (fresh) {
        const std::size_t next = kinds.size();  // this one included: the first kind is 1
        at->second = next < kMaxKinds ? static_cast<std::uint16_t>(next) : kMaxKinds;
    }
    by_record.emplace(&type, at->second);
    return at->second;
}

}  // namespace host
