#pragma once
// The first-person weapon manager: the weapons found among its object's
// descendants, any number of them, each in a slot of its own (1 and up), the one in hand, firing at
// each weapon's rate, magazines and reloads, and switching.
//
// When it starts it runs the game's start-of-play port once (which may
// change `starting_slot` and the weapons' slots), then gives the player the
// weapon of the starting slot. The player drives it every frame with that frame's input.

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/kits/fps_ports.h"

namespace host::fps {

class Player;
class Weapon;

class WeaponManager : public Component {
public:
    int starting_slot = 1;  // without a weapon there, the lowest carried slot

    // One frame of weapon handling for `player` with this frame's input and
    // the previous frame's (presses act when they turn true).
    void drive(Player& player, const InputState& now, const InputState& before);

    // The slot of the weapon in hand; 0 without one.
    int current_slot() const;
    Weapon* current() const { return current_.get(); }
    Weapon* weapon(int slot) const;
    const std::vector<Ref<Weapon>>& all() const { return weapons_; }
    bool reloading() const { return reloading_; }
    int shots_fired() const { return shots_fired_; }

    // Takes the weapon of `slot` in hand if there is one and it is carried.
    bool select(int slot);
    // The next carried slot after the current one, wrapping past the last.
    void select_next();
    // The slot select_next() would reach; 0 when nothing is carried.
    int next_slot() const;
    void select_previous();
    // Makes the weapon of `slot` carried and takes it in hand.
    bool give(int slot);
    // Starts a reload of the weapon in hand unless one runs or it is full.
    void reload();
    // Puts the weapon away for good (the player died).
    void put_away();

    // The game's setter keyed by weapon slot; does nothing until installed.
    void set_slot(int slot) const;

protected:
    void on_start() override;
    void on_disable() override;

private:
    void fire(Player& player);
    void finish_reload();
    // Ends a running reload without refilling or telling anyone; false when none ran.
    bool drop_reload();
    void show_only(const Weapon* in_hand);
    Routine Reload(unsigned id, float seconds);

    std::vector<Ref<Weapon>> weapons_;
    Ref<Weapon> current_;
    Ref<Player> player_;
    double next_shot_at_ = 0;
    bool reloading_ = false;
    bool put_away_ = false;
    unsigned reload_id_ = 0;
    int shots_fired_ = 0;
};

}  // namespace host::fps
