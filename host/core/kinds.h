#pragma once
// Asking "is this component a T?" without a dynamic_cast each time. Every component class gets a
// small number (its kind) when its first instance is attached; for each T asked about, whether a
// kind is a T is worked out once, by dynamic_cast, and kept in a bit table. GameObject::get<T>
// asks this for each component, which made finding a type on an animal of a dozen looks cost a
// dozen failed casts per call.
//
// Kinds past kMaxKinds (more component classes than any build has) fall back on the cast. The
// tables are process-wide and only grow; the engine asks them from one thread.

#include <bitset>
#include <cstdint>
#include <typeinfo>

namespace host {

class Component;

inline constexpr std::uint16_t kMaxKinds = 1024;

// The kind of a component's class: 1 and up in the order classes are first seen.
std::uint16_t kind_of(const std::type_info& type);

template <class T>
bool is_kind_a(const Component& component, std::uint16_t kind) {
    if (kind == 0 || kind >= kMaxKinds) return dynamic_cast<const T*>(&component) != nullptr;
    static std::bitset<kMaxKinds> known, is;
    if (!known[kind]) {
        known[kind] = true;
        is[kind] = dynamic_cast<const T*>(&component) != nullptr;
    }
    return is[kind];
}

}  // namespace host
