#pragma once
// The autopilot's hands in the play scene. Each frame, before the world runs it, the hunter
// looks at what a player would see and works the same controls a player has:
// - the briefing: the tutorial panel's OK, then the objective dialogue's OK once it is usable;
// - on foot, the view switch until the first-person view is active;
// - looking: the look pad's axes "H1"/"V1" (or the gamepad's "Joystick Look X"/"Y" when the
//   scene has no look pad), turned toward the animal it hunts;
// - walking: the move buttons "Forward", "Back", "Left", "Right", and the sprint button held
//   while the animal is still far;
// - the fire button (the one that calls PlayerInput.Fire_Btn), pressed only while the kit's
//   ray from the eye along the aim would hit that animal, and the aim has been held still for a
//   frame (the kit may read the look input a frame late).
//
// What it hunts: a predator that comes within its engagement radius first (it also backs off
// from one that is close enough to bite), else the nearest living animal of a species the
// current objective still needs. With a close-range weapon it leaves predators be until one is
// at the player, and then fights it. On the route jeep and in the helicopter the vehicle carries
// the player, so the hunter only looks and shoots. On foot it takes the drivable jeep toward an
// animal far beyond its weapon's reach when the jeep is close by (see JeepTrip).
//
// It never reads the game's internals to decide: it uses what the screen shows (which panels
// are up, the quest counts, where the animals stand, their health bars), all read through
// PlayView, and the kit's own aim.

#include <cstdint>
#include <string>
#include <vector>

#include "app/autopilot/aim.h"
#include "app/autopilot/jeep_trip.h"
#include "app/autopilot/play_view.h"
#include "app/autopilot/ui_buttons.h"
#include "app/session/level_report.h"
#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {
class Button;
class GameObject;
class Joystick;
class Scene;
class World;
namespace fps {
class Player;
class Weapon;
class WeaponManager;
}  // namespace fps
}  // namespace host

namespace app {

class Hunter {
public:
    // One frame's decisions and inputs; call before the world runs the frame.
    void before_frame(host::World& world);
    // Lets go of every control (the level is over, or the autopilot leaves the scene).
    void release(host::World& world);

    // What the quest panel counted so far in this play.
    const KillCounts& kills() const { return kills_; }
    // The message of the level's result panel as shown ("Time's Up", ...); empty before it is up.
    const std::string& end_message() const { return end_message_; }
    // The first-person player died in this play.
    bool player_killed() const { return player_killed_; }

private:
    using Animal = PlayView::Animal;
    // The weapon in hand this frame.
    struct Arms {
        const host::fps::WeaponManager* weapons = nullptr;
        const host::fps::Weapon* weapon = nullptr;  // null while none is drawn
        bool arrow = false;                         // a bow: the shot flies in an arc
        float range = 0;                            // world units
    };
    // Where the hunter aims this frame and how far off the aim is.
    struct Aim {
        host::Vec3 eye{0};    // the kit's aim origin
        host::Vec3 point{0};  // the point of the animal aimed at
        float ahead = 0;      // level distance from the eye to that point
        AimError error;       // of the aim as it stands, degrees
    };

    void find_parts(host::Scene& scene);
    void note_ending();
    bool brief(host::Scene& scene);
    bool keep_first_person(host::Scene& scene);
    const Animal* choose(const host::fps::Player& player, float range) const;
    void hunt(host::World& world, host::fps::Player& player);
    // Turns toward the animal and pulls the trigger when the kit's ray would hit it.
    Aim aim_and_fire(host::World& world, const host::fps::Player& player, host::GameObject& prey,
                     const Arms& arms);
    // Walks (or drives) into reach of the animal, or backs off from a predator's bite.
    void approach(host::World& world, host::fps::Player& player, const Animal& chosen,
                  const Aim& aim, const Arms& arms);
    void look(host::World& world, host::Vec2 input);
    void walk(host::World& world, float forward, float right);
    void fire(bool wanted);
    void sprint(host::World& world, bool wanted);
    int still_needed(int species) const { return view_.still_needed(species); }

    PlayView view_;
    host::Ref<host::fps::Player> player_;
    host::Ref<host::Button> fire_button_;
    host::Ref<host::Joystick> look_pad_;
    host::Ref<host::Button> sprint_button_;  // held while running toward a far animal
    std::vector<Animal> animals_;
    host::Ref<host::GameObject> target_;
    KillCounts kills_{};
    std::string end_message_;
    bool ended_ = false;
    bool player_killed_ = false;
    bool started_play_ = false;
    bool fire_held_ = false;
    host::Vec2 last_turn_{0};  // the look input fed for the previous frame
    JeepTrip trip_;
    bool trip_taken_ = false;  // one trip a play: a second would rarely pay
    bool walking_ = false;
    std::uint64_t frames_ = 0;               // frames seen in this play
    static constexpr int kClickFrames = 20;  // at most one panel button per this many frames
    ClickPacer clicks_{kClickFrames};
    std::uint64_t strafe_until_ = 0;   // frame until which a blocked walk sidesteps
    host::Vec3 walk_check_from_{0};    // where the player stood at the last progress check
    std::uint64_t walk_check_at_ = 0;  // frame of that check
    // A button looked for and not found is looked for again only from these frames
    // on: the search walks the whole interface.
    std::uint64_t next_fire_search_ = 0;
    std::uint64_t next_sprint_search_ = 0;
};

}  // namespace app
