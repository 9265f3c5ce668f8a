/*
 * Turns trigger contacts into the movement flag of one predator. The predator reads that flag in
 * its own on_frame and engages only while it is set and the player is near enough, so nothing here
 * moves or attacks.
 */
#include "wildlife/PredatorTerritory.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/physics/collider.h"
#include "wildlife/Predator.h"

namespace {

bool is_player_or_vehicle(const host::GameObject& o) {
    return o.tag() == "Player" || o.tag() == "Vehicle";
}

}  // namespace

void PredatorTerritory::on_trigger_enter(host::Collider& other) {
    const host::GameObject& o = other.object();
    if (is_player_or_vehicle(o)) {
        host::log("collided---", o.name());
        // Entering does not start a chase by itself: a player 30 units away inside the territory
        // is still ignored.
        if (Object_) Object_->movement = true;
    }
    // Animals are only logged and leave the flag alone.
    if (o.tag() == "Flesh") host::log("collided-Flesh--", o.name());
}

void PredatorTerritory::on_trigger_exit(host::Collider& other) {
    const host::GameObject& o = other.object();
    if (!is_player_or_vehicle(o)) return;
    host::log("exit---", o.name());
    // With the flag cleared, the predator's next decision is patrol, even at attack range.
    if (Object_) Object_->movement = false;
}

namespace {

const host::Reflect<PredatorTerritory> reflect_area_boundary =
    host::Reflect<PredatorTerritory>("AreaBoundary")
        .field("Object_", &PredatorTerritory::Object_)
        .required()
        .check([](const PredatorTerritory& a, host::CheckReport& report) {
            const auto* volume = a.object().get<host::Collider>();
            if (!volume || !volume->is_trigger) {
                report.push_back(
                    "needs a trigger collider on the same object: it is the "
                    "predator's territory");
            }
        });

}  // namespace
