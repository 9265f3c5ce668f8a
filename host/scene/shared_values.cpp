/*
 * Holds the process-wide table of named values, which registrations fill and lookups search in the
 * order of registration.
 */
#include "host/scene/shared_values.h"

namespace host {

SharedValues& SharedValues::instance() {
    // Built on first use, so a registration during static initialisation finds the table ready
    // whichever source file is initialised first.
    static SharedValues values;
    return values;
}

// Appending to a deque leaves existing elements in place, so pointers from find and all stay
// valid.
void SharedValues::add(SharedValueInfo info) { values_.push_back(std::move(info)); }

const SharedValueInfo* SharedValues::find(std::string_view name) const {
    for (const SharedValueInfo& v : values_) {
        if (v.name == name) return &v;
    }
    const SharedValueInfo* by_member = nullptr;
    for (const SharedValueInfo& v : values_) {
        // "PerShotDamage.Health_Decrease_Value" answers to "Health_Decrease_Value", the part after
        // the last dot.
        const std::size_t dot = v.name.rfind('.');
        if (dot == std::string::npos || std::string_view(v.name).substr(dot + 1) != name) continue;
        if (by_member) return nullptr;  // two classes share the member name: say which
        by_member = &v;
    }
    return by_member;
}

std::vector<const SharedValueInfo*> SharedValues::all() const {
    std::vector<const SharedValueInfo*> out;
    for (const SharedValueInfo& v : values_) out.push_back(&v);
    return out;
}

}  // namespace host
