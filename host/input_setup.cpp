/*
 * Walks the two name lists once, when the component is created, and defines each entry on the
 * world's input; a name added to a list after that is not defined.
 */
#include "host/input_setup.h"

#include "host/object.h"
#include "host/reflect.h"
#include "host/scene.h"
#include "host/world.h"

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
