#pragma once
// A component that writes every contact call its object hears, as "<object> <call> <other>",
// into the journal the test points it at (none: the calls are not written).

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"

namespace test_support {

class ContactEars : public host::Component {
public:
    static inline std::vector<std::string>* journal = nullptr;

    void on_trigger_enter(host::Collider& other) override { note("enter", other); }
    void on_trigger_exit(host::Collider& other) override { note("exit", other); }
    void on_collision(const host::Collision& c) override { note("hit", c.other); }

private:
    void note(const char* what, const host::Collider& other) {
        if (journal) journal->push_back(object().name() + " " + what + " " + other.object().name());
    }
};

}  // namespace test_support
