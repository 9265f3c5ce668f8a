#include "host/events/trigger_events.h"

#include "host/core/object.h"
#include "host/events/bindings.h"
#include "host/physics/collider.h"

namespace host {

bool TriggerEvents::counts(const Collider& other) const {
    if (tag.empty()) return true;
    // The tag usually sits on the root of an animal or the player, while its
    // collider may be on a child.
    for (const GameObject* o = &other.object(); o; o = o->parent()) {
        if (o->tag() == tag) return true;
    }
    return false;
}

void TriggerEvents::on_trigger_enter(Collider& other) {
    if (!counts(other)) return;
    ++entered_;
    run_bindings(on_enter);
}

void TriggerEvents::on_trigger_exit(Collider& other) {
    if (!counts(other)) return;
    // The collider's own disable reports the exit after it stopped being live.
    if (!other.active_and_enabled() && !exit_on_removal) return;
    ++exited_;
    run_bindings(on_exit);
}

namespace {

const Reflect<TriggerEvents> reflect_trigger_events =
    Reflect<TriggerEvents>("TriggerEvents")
        .field("tag", &TriggerEvents::tag)
        .field("exit_on_removal", &TriggerEvents::exit_on_removal)
        .field("on_enter", &TriggerEvents::on_enter)
        .field("on_exit", &TriggerEvents::on_exit)
        .check([](const TriggerEvents& t, CheckReport& report) {
            bool has_volume = false;
            for (const Collider* collider : t.object().get_all<Collider>()) {
                if (collider->is_trigger) has_volume = true;
            }
            if (!has_volume) {
                report.push_back(
                    "needs a trigger collider on the same object (a BoxVolume or another "
                    "collider with \"is_trigger\": true): it is the volume that is entered");
            }
            if (t.on_enter.empty() && t.on_exit.empty()) {
                report.push_back("binds nothing: give on_enter or on_exit at least one call");
            }
        });

}  // namespace

}  // namespace host
