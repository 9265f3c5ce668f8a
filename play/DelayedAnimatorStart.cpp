/*
 * Switches on another object's state machine after a delay, using a routine begun at start; the
 * registration check catches a target that has no state machine.
 */
#include "play/DelayedAnimatorStart.h"

#include "host/animation/animation.h"
#include "host/core/reflect.h"

void DelayedAnimatorStart::on_start() { start_routine(delay()); }

host::Routine DelayedAnimatorStart::delay() {
    co_await host::wait(time);
    // The reference is tested after the wait, so what counts is whether the object is there when
    // the delay ends.
    if (!obj) co_return;
    if (auto* animator = obj->get<host::StateMachine>()) animator->set_enabled(true);
}

namespace {

const host::Reflect<DelayedAnimatorStart> reflect_general_delay =
    host::Reflect<DelayedAnimatorStart>("GeneralDelay")
        .field("obj", &DelayedAnimatorStart::obj)
        .required()
        .field("time", &DelayedAnimatorStart::time)
        .check([](const DelayedAnimatorStart& g, host::CheckReport& report) {
            if (g.obj && !g.obj->get<host::StateMachine>()) {
                report.push_back("obj needs a StateMachine: it is what the delay enables");
            }
        });

}  // namespace
