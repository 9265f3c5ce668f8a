#pragma once
// Visual tyres follow the physics wheels: each physics step the front tyres
// take the world rotation of the physics front wheel, then the rear tyres
// that of the physics rear wheel.

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"

class TyreFollower : public host::Component {
public:
    host::Ref<host::GameObject> Rotation_tyre_F;          // a physics front wheel
    host::Ref<host::GameObject> Rotation_tyre_R;          // a physics rear wheel
    std::vector<host::Ref<host::GameObject>> FrontTyres;  // visual front tyres
    std::vector<host::Ref<host::GameObject>> BackTyres;   // visual rear tyres

protected:
    void on_physics_step() override;
};
