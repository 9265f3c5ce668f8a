/*
 * Defines the listed buttons and axes on the world's input when the component is created, so
 * reading one before its first feed gives released or 0 without logging it as undefined.
 */
#include "host/input/input_setup.h"

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"

namespace host {

void InputSetup::on_create() {
    Input& in = object().scene().world().input();
    for (const auto& name : buttons) in.define_button(name);
    for (const auto& name : axes) in.define_axis(name);
}

static const auto reflect_input_setup = Reflect<InputSetup>("InputSetup")
                                            .field("buttons", &InputSetup::buttons)
                                            .field("axes", &InputSetup::axes);

}  // namespace host
