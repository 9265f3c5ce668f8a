#pragma once
// Keeps the scene's cars and the driving camera together: the camera shows
// whichever car is being driven.

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"

namespace host::vehicle {

class Car;
class VehicleCamera;

class TrafficManager : public Component {
public:
    Ref<VehicleCamera> camera;   // the driving camera; may be empty
    std::vector<Ref<Car>> cars;  // the scene's cars, inactive included when left empty

    // The first car with its driver seated; null when nobody drives.
    Car* driven() const;

protected:
    void on_create() override;
};

}  // namespace host::vehicle
