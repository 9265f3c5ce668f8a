#pragma once
// The driving camera: view 0 chases the driven car from behind; view i
// (1..n) takes the placement of extra view i, usually a point on the car
// (hood, bumper, far). The game steps the view index; an index outside
// 0..n shows view 0.

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"

namespace host {
class GameObject;
}

namespace host::vehicle {

class Car;
class TrafficManager;

class VehicleCamera : public Component {
public:
    int view_index = 0;                        // 0: chase view; 1..n: extra views
    std::vector<Ref<GameObject>> extra_views;  // placements of views 1..n
    float distance = 7;                        // chase view: world units behind the car
    float height = 3;                          // chase view: world units above the car

    // The car being shown: the traffic manager's driven car, if any.
    Car* shown_car() const;

protected:
    void on_start() override;
    void on_late_frame() override;

private:
    Ref<TrafficManager> traffic_;
};

}  // namespace host::vehicle
