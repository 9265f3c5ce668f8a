#pragma once
// Defines the game's named input buttons and axes on the world's input when
// its scene starts (at creation), so readers find them defined and feeders
// (scripts' `button NAME down|up`, `axis NAME VALUE`, the autopilot, a
// window) drive the same names. Definitions outlive the scene: input belongs
// to the world.

#include <string>
#include <vector>

#include "host/core/component.h"

namespace host {

class InputSetup : public Component {
public:
    std::vector<std::string> buttons{"Left", "Right", "Forward", "Back", "Select Weapon 8"};
    std::vector<std::string> axes{"Joystick Look X", "Joystick Look Y", "Xbox Dpad X",
                                  "Xbox Dpad Y"};

protected:
    void on_create() override;
};

}  // namespace host
