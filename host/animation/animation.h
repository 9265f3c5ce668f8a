#pragma once
// Animation stand-ins: a state machine driven by bool parameters and
// triggers, and a clip player. Nothing is drawn; both keep their state and
// what they were asked, for the game, scripts and tests.
//
// Parameter names are interned: every name gets a small number the first time
// any machine meets it, and a machine keeps its bools in a flat table by that
// number, reserved when it is created. Setting a bool in play, even one the
// machine has never had, therefore never touches the heap.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"

namespace host {

class StateMachine : public Component {
public:
    void set_bool(std::string_view parameter, bool value);
    bool get_bool(std::string_view parameter) const;
    void set_trigger(std::string_view trigger);

    // Every trigger set, in order.
    const std::vector<std::string>& triggers() const { return triggers_; }
    // Whether the trigger was set since the last time this was asked.
    bool take_trigger(std::string_view trigger);
    // Every bool set so far, by name; a copy, for scripts and tests.
    std::map<std::string, bool, std::less<>> bools() const;

    // The number of a parameter name, the same in every machine.
    static std::uint32_t intern(std::string_view parameter);

protected:
    void on_create() override;

private:
    enum : unsigned char { kUnset, kFalse, kTrue };
    std::vector<unsigned char> bools_;  // by interned number
    std::vector<std::string> triggers_;
    std::size_t checked_ = 0;
};

struct Clip {
    std::string name;
    float length = 1;  // seconds at speed 1, > 0
    float speed = 1;   // negative runs from the end back to the start
    float time = 0;    // seconds into the clip, 0..length
    bool loop = false;
};

class ClipPlayer : public Component {
public:
    // Scene data names the clips; their lengths come from the scene's clip table.
    std::vector<std::string> clip_names;
    std::string default_clip;  // the clip play() plays
    std::deque<Clip> clips;    // stable: callers may keep a Clip*
    bool play_on_start = false;

    // Plays the default clip. A clip keeps the speed and time set before it
    // is played; one already at its end for its direction starts over from
    // that direction's start.
    void play();
    bool play(std::string_view clip);
    // Plays `clip` once the current one has finished.
    void play_queued(std::string_view clip);
    void cross_fade(std::string_view clip, float seconds);
    void stop();
    bool is_playing() const;
    const std::string& current() const { return current_; }
    Clip* clip(std::string_view name);

    // "play fadeAnimation", "queue Run", "cross-fade Idle", "stop".
    // Every request, in order, while histories are kept (host/core/records.h).
    const std::vector<std::string>& history() const { return history_; }

protected:
    void on_start() override;
    void on_late_frame() override;

private:
    bool start_clip(std::string_view name);

    std::string current_;
    std::string queued_;
    bool playing_ = false;
    std::vector<std::string> history_;
};

}  // namespace host
