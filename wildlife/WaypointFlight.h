#pragma once
// Prey that keeps away from the player between designer-placed points: while
// the player is closer than `stoppingDistance` the animal runs on from point
// to point; once the player is more than 1 unit beyond that it stands still;
// beyond 20 units, or inside the 1-unit margin, nothing changes. With
// `isSimpleRun` it walks its points in order and ignores the player.
//
// It moves the agent and animator of the animal's AnimalHealth and
// holds still while the animal flinches. It follows the active player through
// play_events::Player_Updated_Info, from its start until it is destroyed
// (the animal's death destroys it; from the death on it moves nothing).

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class AnimalHealth;

class WaypointFlight : public host::Component {
public:
    // A player this far or farther changes nothing.
    static constexpr float kIgnoreFrom = 20;
    // Stand-still margin beyond stoppingDistance, world units.
    static constexpr float kStandMargin = 1;
    // The next point is taken once less than this remains.
    static constexpr float kArrivedBelow = 0.1f;

    // Found at start / followed from the player-view event.
    host::Ref<AnimalHealth> Self_Health;           // the animal's health: its agent, animator, gate
    host::Ref<host::GameObject> player_;           // the current player object
    host::Ref<host::GameObject> Fps_Player;        // root of the first-person player
    host::Ref<host::GameObject> Character_Player;  // the third-person character
    std::vector<host::Ref<host::GameObject>> points;  // flight points
    float AgentSpeed = 0;        // agent speed between points, world units per second
    int destPoint = 0;           // index of the point to use next
    float distance = 0;          // read by no operation
    float stoppingDistance = 0;  // the animal moves on while the player is closer, world units
    bool isSimpleRun = false;    // true: walk the points in order, ignore the player

    void Update_Player_Info(const std::string& name);
    void Movement_();

    host::GameObject* target() const { return player_.get(); }

protected:
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

private:
    bool subscribed_ = false;
};
