#pragma once
// What a player can see of the play scene this frame: the one place the autopilot reads the
// game. Everything here is on the screen for a player too (which panel is up and what it says,
// the quest panel's counts and targets, the view switch's state, whether the level rides a
// vehicle, where the animals stand, their health bars, the jeep and the character) or is a
// property of the controls (the stick's dead zone). The hunter and the jeep trip decide from
// this alone, plus the first-person kit's own aim.
//
// Found once per play scene: the play controller, and the hunt tally it names. Without a
// controller nothing is in play and every question has its empty answer.

#include <optional>
#include <string>
#include <vector>

#include "app/session/level_report.h"
#include "host/core/ref.h"

namespace host {
class Button;
class Component;
class GameObject;
class Scene;
class Slider;
namespace fps {
class Player;
}
namespace vehicle {
class Car;
}
}  // namespace host
class PlayController;
class HuntTally;

namespace app {

class PlayView {
public:
    // An animal as the player sees it: where it is, its health bar, and whether it hunts.
    struct Animal {
        host::Ref<host::GameObject> object;   // the animal's object (hits land on it)
        host::Ref<host::Slider> health;       // its health bar
        host::Ref<host::Component> predator;  // its predator behaviour, when it has one
        int species = -1;                     // catalogue index, -1 when none is recognised
        float reach = 0;                      // a predator bites closer than this, world units

        // A predator that is on the prowl now.
        bool hunting() const;
    };

    // Finds the play controller and its tally the first time there is one in `scene`.
    void look(host::Scene& scene);
    bool in_play() const;

    // The quest panel's counts so far; none without a tally.
    std::optional<KillCounts> kills() const;
    // How many more of the catalogue's `species` the current objective asks for; 0 when it
    // asks for none (or there is no objective).
    int still_needed(int species) const;

    // The tutorial panel that is up, if one is.
    const host::GameObject* tutorial_shown() const;
    bool objective_dialogue_shown() const;
    host::Button* objective_ok() const;
    // Whether the result panel is up, and its message as shown (the failure, time-up or
    // completion text, else the missed-target text).
    bool result_shown() const;
    std::string result_message() const;

    // The first-person view is the active one.
    bool first_person() const;
    // The level carries the player in the route jeep or the helicopter.
    bool rides_a_vehicle() const;
    // The level is played on foot (known once its objective is set).
    bool on_foot() const;

    // The drivable jeep while it is in the scene and shown; its driver; the view switch button.
    host::vehicle::Car* jeep() const;
    const host::GameObject* character() const;
    const host::Button* view_switch() const;

    // The animals of the scene: every object with the weapons' hit tag that has a health bar.
    std::vector<Animal> animals(host::Scene& scene) const;
    // Shown, not being destroyed, and its health bar above the death line.
    static bool alive(const Animal& animal);

    // The dead zone of the player's gamepad stick, 0..1 of full tilt.
    static float stick_deadzone(const host::fps::Player* player);

private:
    host::Ref<PlayController> controller_;
    host::Ref<HuntTally> tally_;
};

}  // namespace app
