#pragma once
// What the headless stand-ins did that nothing else can observe: the sound
// clips played and the animator parameters set. Scenario scripts and tests
// read them; nothing in the game does.
//
// - A sound source appends the clip's name to `records().sounds_played`
//   each time it plays a clip (its own clip or a one-shot).
// - A state machine implements `AnimatorRecord`, so a script can read a bool
//   parameter and ask whether a trigger was set since it last asked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Records {
    std::vector<std::string> sounds_played;  // clip names, in the order played
};

// The process's records; emptied by host::reset_process().
Records& records();

class AnimatorRecord {
public:
    virtual ~AnimatorRecord() = default;
    // The bool parameter's value; empty when the machine has no such bool.
    virtual std::optional<bool> recorded_bool(std::string_view name) const = 0;
    // True when the trigger was set since the previous call for that name.
    virtual bool take_trigger(std::string_view name) = 0;
};

}  // namespace host
