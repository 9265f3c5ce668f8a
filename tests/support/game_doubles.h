#pragma once
// Stand-ins for game components owned by other subsystems, reached by the
// code under test through the registry by operation name. Each records the
// calls it received.

#include <string>
#include <vector>

#include "host/core/component.h"

namespace test_support {

// Offers the play controller's operation that the first-person kit calls by
// name: the switch button's.
class PlayControllerDouble : public host::Component {
public:
    std::vector<bool> switch_button;  // every Handle_Switch_Controls_Btn value, in order

    void Handle_Switch_Controls_Btn(bool val) { switch_button.push_back(val); }
};

// Offers the hunt tally's sound operation.
class TallyDouble : public host::Component {
public:
    std::vector<std::string> death_sounds;
    void Play_DeathSound(std::string name) { death_sounds.push_back(std::move(name)); }
};

// Offers an animal health's hit operation; point the first-person kit's hit
// route at "AnimalHealthDouble" to reach it.
class AnimalHealthDouble : public host::Component {
public:
    int hits = 0;
    void HealthStatus() { ++hits; }
};

}  // namespace test_support
