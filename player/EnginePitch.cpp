/*
 * Maps speed linearly onto engine pitch and keeps the speed readable even when there is no sound
 * source; the registration reports a missing source or body.
 */
#include "player/EnginePitch.h"

#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/physics/body.h"

void EnginePitch::on_frame() {
    const host::Body* body = object().get_in_parent<host::Body>();
    currentSpeed = body ? host::length(body->velocity) : 0;
    pitchModifier = maxPitch - minPitch;
    if (host::SoundSource* source = object().get<host::SoundSource>()) {
        // With the defaults, speed 4 gives 0.5 + 4 / 8 * 0.5 = 0.75 and speed 16 gives 1.5.
        // Without a body the speed is 0, so the pitch rests at minPitch.
        source->pitch = minPitch + currentSpeed / maxSpeed * pitchModifier;
    }
}

namespace {
const host::Reflect<EnginePitch> reflect_vehicle_sound =
    host::Reflect<EnginePitch>("VehicleSound")
        .check([](const EnginePitch& v, host::CheckReport& report) {
            if (!v.object().get<host::SoundSource>()) {
                report.push_back("needs a SoundSource on its own object (the engine sound)");
            }
            if (!v.object().get_in_parent<host::Body>()) {
                report.push_back("needs a Body on its object or a parent (the vehicle's speed)");
            }
        });
}  // namespace
