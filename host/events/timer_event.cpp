/*
 * Starts one routine that waits out the delay, marks the timer as fired and then runs the
 * bindings.
 */
#include "host/events/timer_event.h"

#include "host/events/bindings.h"

namespace host {

void TimerEvent::on_start() { start_routine(wait_then_fire()); }

Routine TimerEvent::wait_then_fire() {
    if (delay > 0) co_await wait(delay);
    fired_ = true;
    run_bindings(on_time);
}

namespace {

const Reflect<TimerEvent> reflect_timer_event =
    Reflect<TimerEvent>("TimerEvent")
        .field("delay", &TimerEvent::delay)
        .field("on_time", &TimerEvent::on_time)
        .check([](const TimerEvent& t, CheckReport& report) {
            // Written as a negation so that NaN, which fails every comparison, is reported too.
            if (!(t.delay >= 0)) report.push_back("delay must be 0 or more seconds");
            if (t.on_time.empty())
                report.push_back("binds nothing: give on_time at least one call");
        });

}  // namespace

}  // namespace host
