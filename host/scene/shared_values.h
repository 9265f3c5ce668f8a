#pragma once
// The game's process-wide values (static members that outlive every scene,
// such as the per-shot damage or the driving inputs), by name, so scripts and
// a debug console can read them as they read a component's fields. Scene
// files never see them: a scene sets the fields of its own components only.
//
// Registration sits next to the value, in its source file:
//
//   static const host::SharedValue<float> shared_damage(
//       "ShotDamage.Health_Decrease_Value", &ShotDamage::Health_Decrease_Value);
//
// A name is "Class.member"; a script may leave out "Class." when only one
// registered value has that member name.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/reflect.h"

namespace host {

struct SharedValueInfo {
    std::string name;  // "Class.member"
    FieldType type;
    std::function<FieldValue()> get;
};

class SharedValues {
public:
    static SharedValues& instance();

    void add(SharedValueInfo info);
    // By its whole name, or by the member name alone when that is unique.
    const SharedValueInfo* find(std::string_view name) const;
    std::vector<const SharedValueInfo*> all() const;

private:
    std::deque<SharedValueInfo> values_;
};

template <class M>
class SharedValue {
public:
    SharedValue(std::string name, const M* variable) {
        SharedValueInfo info;
        info.name = std::move(name);
        info.type = FieldTraits<M>::type();
        info.get = [variable] { return FieldTraits<M>::get(*variable); };
        SharedValues::instance().add(std::move(info));
    }
};

}  // namespace host
