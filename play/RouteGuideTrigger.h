#pragma once
// Shows the route's guide indicator the first time the player reaches this
// trigger on level 5, once per installation ("indication_"). The trigger
// switches itself off after the first player, character or vehicle entry.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class RouteGuideTrigger : public host::Component {
public:
    static constexpr int kGuideLevel = 5;

    host::Ref<host::GameObject> Indicator;  // the guide indicator it shows

    void Enable_Indi();
    void on_trigger_enter(host::Collider& other) override;

protected:
    void on_start() override;
};
