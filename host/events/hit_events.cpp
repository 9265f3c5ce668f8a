/*
 * Turns a hit into a count and a run of on_hit, and registers hit as an operation.
 */
#include "host/events/hit_events.h"

#include "host/events/bindings.h"

namespace host {

void HitEvents::hit() {
    if (!active_and_enabled()) return;
    // Raised first, so a bound call reading hits() sees this hit.
    ++hits_;
    run_bindings(on_hit);
}

namespace {

const Reflect<HitEvents> reflect_hit_events =
    Reflect<HitEvents>("HitEvents")
        .field("on_hit", &HitEvents::on_hit)
        .op("hit", &HitEvents::hit)
        .check([](const HitEvents& h, CheckReport& report) {
            if (h.on_hit.empty()) report.push_back("binds nothing: give on_hit at least one call");
        });

}  // namespace

}  // namespace host
