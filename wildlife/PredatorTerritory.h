#pragma once
// The territory of one predator: a trigger volume that tells its predator
// whether a player or a vehicle is inside. An exit clears the flag even when
// another body is still inside.

#include "host/core/component.h"
#include "host/core/ref.h"

class Predator;

class PredatorTerritory : public host::Component {
public:
    host::Ref<Predator> Object_;  // the predator this territory belongs to

    void on_trigger_enter(host::Collider& other) override;
    void on_trigger_exit(host::Collider& other) override;
};
