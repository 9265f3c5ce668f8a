/*
 * Starting the component launches one coroutine, which sleeps and then enables a state machine.
 * The registration adds a check on the configured object.
 */
#include "play/GeneralDelay.h"

#include "host/animation/animation.h"
#include "host/core/reflect.h"

void GeneralDelay::on_start() { start_routine(delay()); }

host::Routine GeneralDelay::delay() {
    co_await host::wait(time);
    // The reference is tested after the wait, since the object may have gone in the meantime.
    if (!obj) co_return;
    if (auto* animator = obj->get<host::StateMachine>()) animator->set_enabled(true);
}

namespace {

const host::Reflect<GeneralDelay> reflect_general_delay =
    host::Reflect<GeneralDelay>("GeneralDelay")
        .field("obj", &GeneralDelay::obj)
        .required()
        .field("time", &GeneralDelay::time)
        .check([](const GeneralDelay& g, host::CheckReport& report) {
            if (g.obj && !g.obj->get<host::StateMachine>()) {
                report.push_back("obj needs a StateMachine: it is what the delay enables");
            }
        });

}  // namespace
