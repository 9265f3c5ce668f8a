#pragma once
// A drive in the level's jeep toward a far animal, through the controls a player has: the view
// switch to the character, the move stick to the jeep's door, the get-in button, the gas and
// steering buttons, the handbrake, the get-out button, and the view switch back to first person.
//
// The hunter takes the jeep on foot when the animal it hunts stands much farther than its
// weapon reaches and the jeep is close by; a trip that does not get on (a stage lasting longer
// than its patience) is given up, and the hunter goes back to first person and walks.

#include <cstdint>
#include <string>

#include "app/autopilot/ui_buttons.h"
#include "host/core/math.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"

namespace host {
class Button;
class GameObject;
class World;
namespace fps {
class Player;
}
}  // namespace host

namespace app {

class PlayView;

class JeepTrip {
public:
    // Room a drive must save over walking before it is worth the changes of view, world units.
    static constexpr float kWorthDriving = 100;
    // The jeep must stand this close to the player.
    static constexpr float kJeepWithin = 60;

    // Whether driving to `target` (to `stop_at` units from it) beats walking from `player`.
    static bool worth_it(const PlayView& view, const host::fps::Player& player, host::Vec3 target,
                         float stop_at);

    void start(host::GameObject& target, float stop_at);
    bool active() const { return stage_ != Stage::off && stage_ != Stage::over; }
    // One frame of the trip, before the world runs it.
    void before_frame(host::World& world, const PlayView& view);

private:
    enum class Stage {
        off,
        to_character,
        to_door,
        getting_in,
        driving,
        stopping,
        getting_out,
        to_first_person,
        over
    };
    void enter(Stage stage, const host::World& world);
    void give_up(const host::World& world, std::string why);
    void walk(host::World& world, host::Vec2 stick);
    void hold(host::World& world, std::string_view op, const host::Arg& arg, bool held);
    void let_go(host::World& world);
    bool click_now(host::World& world, std::string_view op);

    Stage stage_ = Stage::off;
    host::Ref<host::GameObject> target_;
    float stop_at_ = 0;       // world units from the target
    double stage_since_ = 0;  // game time the stage began
    std::uint64_t frame_ = 0;
    static constexpr int kClickFrames = 20;  // at most one panel button per this many frames
    ClickPacer clicks_{kClickFrames};
    host::Ref<host::Button> gas_;       // held while driving
    host::Ref<host::Button> steering_;  // held while turning
    host::Ref<host::Button> brake_;     // held while stopping
    std::string given_up_;  // why the trip was given up, logged once; empty when it was not
};

}  // namespace app
