#pragma once
// The first-person kit's player: hit points, damage and death, movement and
// turning from the input the game supplies (see fps_ports.h), the crosshair,
// pick-ups, and the weapon manager it drives every frame.
//
// The player reaches the game through two designer references whose
// operations it calls by name:
// - `health`: DecreaseHealth(float) right after damage lowered the hit
//   points, PickUpBtn(bool) whenever the crosshair changes (true for the use
//   crosshair), SendFailInfo() as the last step of the death handling;
// - `play_controller`: Handle_Switch_Controls_Btn(false) when a reload
//   starts and (true) when it has finished.

#include <string>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/kits/fps_ports.h"

namespace host {
class GameObject;
class Transform;
}  // namespace host

namespace host::fps {

class Look;
class WeaponManager;
class Pickup;

// Name of the crosshair object the player makes at its creation; the game
// finds it by this name.
inline constexpr const char* kCrosshairName = "Crosshair(Clone)";
// Sprites the crosshair shows.
inline constexpr const char* kAimSprite = "crosshair_aim";
inline constexpr const char* kUseSprite = "crosshair_use";

class Player : public Component {
public:
    float hit_points = 100;          // writing it directly runs no death check
    float maximum_hit_points = 100;  // healing stops here, > 0
    float walk_speed = 4;            // world units per second at a full stick
    float sprint_factor = 1.6f;      // speed multiplier while sprinting, >= 1
    float turn_speed = 3;            // degrees per unit of look input, per frame
    float eye_height = 1.6f;         // world units; aim origin without a look holder
    float use_range = 2.5f;          // world units; pick-ups this close can be used
    Ref<Component> health;           // the game's health bar (see above); may be empty
    Ref<Component> play_controller;  // the game's play controller (see above); may be empty
    Ref<Look> look;                  // the camera holder; a child's Look when empty

    // Lowers the hit points by `amount`, tells `health`, and runs the death
    // handling when they fall below 1. Ignored once the player is dead.
    void apply_damage(float amount, Transform* attacker, bool melee);
    // Raises the hit points by `amount`, up to the maximum; tells nobody.
    void heal(float amount);
    // The death handling, also run by the message "Die". Runs once.
    void Die();

    bool dead() const { return dead_; }
    // True once the death handling ran: the player waits for the level to restart.
    bool restarting() const { return restarting_; }
    // The slot of the weapon in hand; 0 without one.
    int current_weapon_slot() const;
    // The weapon manager on this object or a descendant; null without one.
    WeaponManager* weapons() const;
    Look* look_holder() const { return look.get(); }
    const InputState& input() const { return input_; }

    // The most recent damage: who dealt it and whether it was melee.
    GameObject* last_attacker() const { return last_attacker_.get(); }
    bool last_damage_melee() const { return last_melee_; }

    // The crosshair object made at creation, and whether it shows the use crosshair.
    GameObject* crosshair() const { return crosshair_.get(); }
    bool use_crosshair() const { return use_crosshair_; }
    // The pick-up under the crosshair, if any.
    Pickup* pickup_in_reach() const { return pickup_.get(); }

    // Where shots start and where they go: the look holder's placement.
    Vec3 aim_origin() const;
    Vec3 aim_direction() const;

    // Called by the weapon manager around a reload.
    void reload_started();
    void reload_finished();

protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override;

private:
    void move_and_turn();
    void follow_ground();
    void update_crosshair();
    void use_pickup();
    void set_use_crosshair(bool use);

    InputState input_;
    InputState previous_;
    mutable Ref<WeaponManager> weapons_;
    Ref<GameObject> crosshair_;
    Ref<Pickup> pickup_;
    Ref<GameObject> last_attacker_;
    bool last_melee_ = false;
    bool use_crosshair_ = false;
    bool dead_ = false;
    bool restarting_ = false;
};

}  // namespace host::fps
