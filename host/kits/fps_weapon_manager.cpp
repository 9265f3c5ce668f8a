/*
 * Keeps the weapons found under one object, tracks the one in hand, and turns input into
 * switching, shots and reloads. on_start builds and sorts the list, and stepping between slots
 * relies on that order. Each drive() call then handles switching first, the reload key second and
 * the trigger last, so a shot comes from the newly chosen weapon. A reload is a routine that waits
 * and then refills; a shared counter lets a cancelled one notice that it is outdated.
 */
#include "host/kits/fps_weapon_manager.h"

#include <algorithm>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/kits/fps_arrow.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_shots.h"
#include "host/kits/fps_weapon.h"

namespace host::fps {
namespace {

void collect(const GameObject& object, std::vector<Ref<Weapon>>& out) {
    for (Weapon* w : object.get_all<Weapon>()) out.emplace_back(w);
    for (const auto& child : object.children()) collect(*child, out);
}

}  // namespace

void WeaponManager::on_start() {
    collect(object(), weapons_);
    // The game's set-up may give the weapons their slots, so they are ordered after it.
    if (ports().start_of_play) ports().start_of_play(*this);
    // Ascending order is what next_slot() and select_previous() depend on. The sort is stable, so
    // if two weapons share a slot, weapon() finds the one met first in the hierarchy.
    std::stable_sort(weapons_.begin(), weapons_.end(),
                     [](const Ref<Weapon>& a, const Ref<Weapon>& b) { return a->slot < b->slot; });
    for (auto& w : weapons_) {
        // Only a negative count means "full"; a weapon set to 0 rounds starts empty.
        if (w->rounds < 0) w->rounds = w->magazine;
    }
    // give() also marks the starting weapon as carried. When that slot has no weapon, the loop
    // takes the lowest carried one.
    if (!give(starting_slot)) {
        for (auto& w : weapons_) {
            if (w->carried && select(w->slot)) break;
        }
    }
    // Needed when nothing was selected: it then hides every weapon.
    show_only(current_.get());
}

int WeaponManager::current_slot() const { return current_ ? current_->slot : 0; }

Weapon* WeaponManager::weapon(int slot) const {
    for (const auto& w : weapons_) {
        if (w && w->slot == slot) return w.get();
    }
    return nullptr;
}

bool WeaponManager::select(int slot) {
    Weapon* next = weapon(slot);
    if (!next || !next->carried || put_away_) return false;
    if (next == current_.get()) return true;
    // Dropping the reload before current_ changes keeps the waiting routine from refilling the new
    // weapon.
    if (drop_reload()) {
        // The reload of the weapon put down ends here, unfinished, and the game hears of it.
        finish_reload();
    }
    current_ = next;
    show_only(next);
    return true;
}

int WeaponManager::next_slot() const {
    const int now = current_slot();
    const Weapon* first = nullptr;
    for (const auto& w : weapons_) {
        if (!w || !w->carried) continue;
        if (!first) first = w.get();
        // With slots 1, 3 and 4 carried, 3 leads to 4, while 4 finds nothing higher and wraps to
        // 1. Empty hands count as 0 and so get the lowest carried slot.
        if (w->slot > now) return w->slot;
    }
    return first ? first->slot : 0;
}

void WeaponManager::select_next() {
    if (const int slot = next_slot()) select(slot);
}

void WeaponManager::select_previous() {
    const int now = current_slot();
    Weapon* last = nullptr;
    for (auto it = weapons_.rbegin(); it != weapons_.rend(); ++it) {
        const auto& w = *it;
        if (!w || !w->carried) continue;
        if (!last) last = w.get();
        if (w->slot < now) {
            select(w->slot);
            return;
        }
    }
    if (last) select(last->slot);
}

bool WeaponManager::give(int slot) {
    Weapon* w = weapon(slot);
    if (!w) return false;
    w->carried = true;
    return select(slot);
}

void WeaponManager::put_away() {
    drop_reload();
    put_away_ = true;
    current_.reset();
    show_only(nullptr);
}

void WeaponManager::set_slot(int slot) const {
    if (ports().slot_setter) ports().slot_setter(slot);
}

void WeaponManager::show_only(const Weapon* in_hand) {
    for (auto& w : weapons_) {
        if (w) w->object().set_active(w.get() == in_hand);
    }
}

void WeaponManager::drive(Player& player, const InputState& now, const InputState& before) {
    player_ = &player;
    if (put_away_) return;
    if (now.select_next_press && !before.select_next_press) select_next();
    if (now.select_previous_press && !before.select_previous_press) select_previous();
    // Keys reach the first slots only; the others are reached by stepping.
    for (std::size_t slot = 1; slot < now.select_slot_press.size(); ++slot) {
        if (now.select_slot_press[slot] && !before.select_slot_press[slot]) {
            select(static_cast<int>(slot));
        }
    }
    Weapon* w = current_.get();
    if (!w) return;
    if (now.reload_press && !before.reload_press) reload();
    // An automatic weapon fires while the trigger is held; others need a fresh press, seen by
    // comparing with the previous frame.
    const bool trigger = w->automatic ? now.fire_hold : now.fire_hold && !before.fire_hold;
    if (!trigger || reloading_ || host::time().time < next_shot_at_) return;
    if (w->uses_magazine() && w->rounds <= 0) {
        reload();
        return;
    }
    fire(player);
}

void WeaponManager::fire(Player& player) {
    Weapon& w = *current_;
    // One time gate serves all weapons, so switching does not cut the wait short: a shot at 3.0
    // with an interval of 0.2 blocks firing until 3.2.
    next_shot_at_ = host::time().time + w.fire_interval;
    ++shots_fired_;
    if (w.uses_magazine()) --w.rounds;
    const Vec3 origin = player.aim_origin();
    const Vec3 direction = player.aim_direction();
    if (w.kind == WeaponKind::arrow) {
        launch_arrow(player.object().scene(), origin, direction * w.arrow_speed, &player.object());
    } else if (auto hit = cast_shot(origin, direction, w.range, &player.object())) {
        if (GameObject* target = hit->object.get()) bullet_hit(*target);
    }
    // The last round starts the reload at once, without another trigger pull.
    if (w.uses_magazine() && w.rounds <= 0) reload();
}

void WeaponManager::reload() {
    Weapon* w = current_.get();
    if (!w || reloading_ || put_away_ || !w->uses_magazine() || w->rounds >= w->magazine) return;
    reloading_ = true;
    if (Player* p = player_.get()) p->reload_started();
    start_routine(Reload(++reload_id_, w->reload_time));
}

Routine WeaponManager::Reload(unsigned id, float seconds) {
    co_await host::wait(seconds);
    // Suppose reload 1 is waiting when a switch raises the counter to 2 and a new reload takes 3.
    // Routine 1 wakes, sees 1 against 3, and ends without refilling anything.
    if (id != reload_id_) co_return;
    if (Weapon* w = current_.get()) w->rounds = w->magazine;
    finish_reload();
}

bool WeaponManager::drop_reload() {
    if (!reloading_) return false;
    ++reload_id_;  // the waiting routine finds itself outdated and ends
    reloading_ = false;
    return true;
}

void WeaponManager::finish_reload() {
    reloading_ = false;
    if (Player* p = player_.get()) p->reload_finished();
}

void WeaponManager::on_disable() {
    // A reload cut short by the weapons going out of view is dropped quietly:
    // the magazine stays as it was and the game hears nothing more.
    drop_reload();
}

namespace {
const Reflect<WeaponManager> reflect_weapon_manager =
    Reflect<WeaponManager>("FirstPersonWeapons")
        .field("starting_slot", &WeaponManager::starting_slot);
}  // namespace

}  // namespace host::fps
