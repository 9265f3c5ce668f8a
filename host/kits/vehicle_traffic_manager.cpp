/*
 * Keeps the list of cars and answers which one is being driven, by asking each in turn.
 */
#include "host/kits/vehicle_traffic_manager.h"

#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/kits/vehicle_camera.h"
#include "host/kits/vehicle_car.h"

namespace host::vehicle {

void TrafficManager::on_create() {
    // A list filled in by hand is kept as it is. Otherwise the scene is searched just once, here.
    if (!cars.empty()) return;
    for (Car* car : object().scene().find_all<Car>(true)) cars.emplace_back(car);
}

Car* TrafficManager::driven() const {
    for (const auto& car : cars) {
        // Skips cars that are gone; list order decides if several are seated.
        if (car && car->seated()) return car.get();
    }
    return nullptr;
}

namespace {
const Reflect<TrafficManager> reflect_traffic_manager =
    Reflect<TrafficManager>("TrafficManager")
        .field("camera", &TrafficManager::camera)
        .field("cars", &TrafficManager::cars);
}  // namespace

}  // namespace host::vehicle
