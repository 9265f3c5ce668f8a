#pragma once
// Scene event: a trigger volume that runs bound operations when something
// enters or leaves it. The volume is the trigger collider on the same object
// (checked at load); the calls are checked at load like a button's.
//
// With a `tag`, only a party whose collider's object, or one of that
// object's ancestors, bears the tag counts; an empty tag counts everyone.
//
// A party switched off or removed inside the volume did not leave it: the
// physics reports that exit too (so that nothing believes it is still
// inside), but on_exit runs for it only with `exit_on_removal`. A boundary
// that fails a level when a target leaves must not fire because a dead
// target was cleared away.

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/reflect.h"

namespace host {

class TriggerEvents : public Component {
public:
    std::string tag;                // only parties with this tag count; "" counts everyone
    bool exit_on_removal = false;   // true: a party switched off inside also runs on_exit
    std::vector<Binding> on_enter;  // run when a counted party enters
    std::vector<Binding> on_exit;   // run when a counted party leaves

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    // How often each list has run, for scripts and tests.
    int entered() const { return entered_; }
    int exited() const { return exited_; }

private:
    bool counts(const Collider& other) const;

    int entered_ = 0;
    int exited_ = 0;
};

}  // namespace host
