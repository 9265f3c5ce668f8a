/*
 * Places the camera each late frame from the car that the traffic manager reports as driven. It
 * either copies the transform of an extra view or works out a chase position. With no manager or
 * no driven car it stays where it last was.
 */
#include "host/kits/vehicle_camera.h"

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/kits/vehicle_car.h"
#include "host/kits/vehicle_traffic_manager.h"

namespace host::vehicle {

void VehicleCamera::on_start() {
    traffic_ = object().scene().find_first_including_inactive<TrafficManager>();
}

Car* VehicleCamera::shown_car() const {
    const TrafficManager* t = traffic_.get();
    return t ? t->driven() : nullptr;
}

void VehicleCamera::on_late_frame() {
    const Car* car = shown_car();
    if (!car) return;
    Transform& self = transform();
    // View 1 is element 0 of extra_views, and view 0 gives -1, which fails the range test. An
    // empty entry also falls through to the chase view.
    const int extra = view_index - 1;
    if (extra >= 0 && extra < static_cast<int>(extra_views.size()) && extra_views[extra]) {
        const Transform& view = extra_views[extra]->transform();
        self.set_position(view.position());
        self.set_rotation(view.rotation());
        return;
    }
    const Transform& c = car->transform();
    // `back` points along the car's heading, so subtracting it lands behind the car: a level car
    // at the origin facing +z puts the camera at (0, 3, -7) with the defaults.
    const Vec3 back = level_direction(c.forward());
    self.set_position(c.position() - back * distance + Vec3{0, height, 0});
    self.look_at(c.position());
}

namespace {
const Reflect<VehicleCamera> reflect_vehicle_camera =
    Reflect<VehicleCamera>("VehicleCamera")
        .field("view_index", &VehicleCamera::view_index)
        .field("extra_views", &VehicleCamera::extra_views)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height);
}  // namespace

}  // namespace host::vehicle
