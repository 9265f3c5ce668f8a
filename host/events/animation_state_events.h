#pragma once
// Scene event: runs bound operations each time the state machine on the same
// object enters a state. The game drives its state machines by parameters
// named after the states ("walk", "attack", "death"), so entering `state`
// means: its bool parameter turns from false to true, or its trigger is set.
//
// The machine is looked at after every frame's calls (late), so an entry made
// in a frame runs the calls in that frame; a bool set and cleared again within
// one frame is not seen. What the machine holds when this component starts is
// its starting state, not an entry. Entries are counted only while this
// component is enabled on an active object.

#include <cstddef>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"

namespace host {

class StateMachine;

class AnimationStateEvents : public Component {
public:
    std::string state;              // the parameter (bool or trigger) that names the state
    std::vector<Binding> on_enter;  // run at each entry

    int entries() const { return entries_; }

protected:
    void on_enable() override;
    void on_late_frame() override;

private:
    // Takes what the machine holds now as seen; true when it holds a new entry.
    bool take_entry();

    Ref<StateMachine> machine_;
    bool was_on_ = false;
    std::size_t triggers_seen_ = 0;
    int entries_ = 0;
};

}  // namespace host
