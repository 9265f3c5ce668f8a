/*
 * Compares the state machine on the same object with what was last seen of it, and turns a
 * difference into one run of on_enter. Enabling sets that baseline and drops the result; each late
 * frame calls take_entry again, which reports a new entry and moves the baseline forward in the
 * same call.
 */
#include "host/events/animation_state_events.h"

#include <algorithm>

#include "host/animation/animation.h"
#include "host/core/object.h"
#include "host/events/bindings.h"

namespace host {

void AnimationStateEvents::on_enable() {
    machine_ = object().get<StateMachine>();
    // While disabled nothing was watched: what happened meanwhile is the
    // state it comes back to, not an entry.
    take_entry();
}

bool AnimationStateEvents::take_entry() {
    if (!machine_) return false;
    const bool on = machine_->get_bool(state);
    // A bool that stays true is reported once; it must be seen false before it can count again.
    const bool turned_on = on && !was_on_;
    was_on_ = on;
    const auto& triggers = machine_->triggers();
    // Only names added since the last look are searched: with 2 seen and 3 now, just the third.
    // The min keeps the start within a list that has become shorter.
    const auto from =
        triggers.begin() + static_cast<std::ptrdiff_t>(std::min(triggers_seen_, triggers.size()));
    const bool triggered = std::find(from, triggers.end(), state) != triggers.end();
    triggers_seen_ = triggers.size();
    return turned_on || triggered;
}

void AnimationStateEvents::on_late_frame() {
    if (!take_entry()) return;
    // Counted before the calls run, so a bound call that reads entries() finds this entry
    // included.
    ++entries_;
    run_bindings(on_enter);
}

namespace {

const Reflect<AnimationStateEvents> reflect_animation_state_events =
    Reflect<AnimationStateEvents>("AnimationStateEvents")
        .field("state", &AnimationStateEvents::state)
        .field("on_enter", &AnimationStateEvents::on_enter)
        .check([](const AnimationStateEvents& a, CheckReport& report) {
            if (!a.object().get<StateMachine>()) {
                report.push_back(
                    "needs a StateMachine on the same object: its states are what is entered");
            }
            if (a.state.empty()) {
                report.push_back(
                    "state is empty: name the bool parameter or trigger that enters the state "
                    "(\"attack\", \"death\")");
            }
            if (a.on_enter.empty()) {
                report.push_back("binds nothing: give on_enter at least one call");
            }
        });

}  // namespace

}  // namespace host
