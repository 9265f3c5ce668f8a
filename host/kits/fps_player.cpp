/*
 * Runs a first-person character from one input snapshot per frame: turn and walk, settle on the
 * terrain, drive the weapons, then find the pick-up under the crosshair and take it if use was
 * just pressed. Damage lowers the hit points until the death handling runs once and stops the
 * frame work for good. The game is reached through the installed ports and through operations
 * called by name on two references.
 */
#include "host/kits/fps_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/kits/calls.h"
#include "host/kits/fps_look.h"
#include "host/kits/fps_pickup.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/physics/character_mover.h"
#include "host/terrain/terrain.h"
#include "host/ui/ui.h"

namespace host::fps {
namespace {

// Pick-ups count as under the crosshair within this angle of the aim.
constexpr float kUseCone = 0.9f;  // cosine, about 25 degrees

void call_by_name(const Ref<Component>& target, std::string_view op, const Arg& arg = {}) {
    if (Component* c = target.get()) kits::call(*c, op, arg);
}

}  // namespace

Ports& ports() {
    // Built at the first call, so code that runs before main can already use it.
    static Ports instance;
    return instance;
}

void Player::on_create() {
    // Made at creation so that the game can find it by name when play starts.
    GameObject& cross = object().scene().create_object(kCrosshairName);
    cross.add<Image>().sprite = Sprite(kAimSprite);
    crosshair_ = &cross;
}

void Player::on_start() {
    if (!look) look = object().get_in_children<Look>();
}

WeaponManager* Player::weapons() const {
    // Looked up again as long as the reference is empty, so a manager added later is still found.
    if (!weapons_) weapons_ = object().get_in_children<WeaponManager>();
    return weapons_.get();
}

int Player::current_weapon_slot() const {
    const WeaponManager* w = weapons();
    return w ? w->current_slot() : 0;
}

Vec3 Player::aim_origin() const {
    if (const Look* l = look.get()) return l->transform().position();
    return transform().position() + Vec3{0, eye_height, 0};
}

Vec3 Player::aim_direction() const {
    if (const Look* l = look.get()) return l->transform().forward();
    return transform().forward();
}

void Player::apply_damage(float amount, Transform* attacker, bool melee) {
    if (dead_) return;
    last_attacker_ = attacker ? &attacker->object() : nullptr;
    last_melee_ = melee;
    hit_points -= amount;
    call_by_name(health, "DecreaseHealth", amount);
    // Tested after health is told, so the bar hears of the last blow before SendFailInfo. Below 1
    // is dead: 10.5 less 10 leaves 0.5 and dies.
    if (hit_points < 1) Die();
}

void Player::heal(float amount) {
    if (dead_ || amount <= 0) return;
    hit_points = std::min(hit_points + amount, maximum_hit_points);
}

void Player::Die() {
    if (dead_) return;
    // Set before the calls below, so a call that comes back into Die or apply_damage returns at
    // once.
    dead_ = true;
    restarting_ = true;
    input_ = {};
    if (WeaponManager* w = weapons()) w->put_away();
    call_by_name(health, "SendFailInfo");
}

void Player::reload_started() {
    call_by_name(play_controller, "Handle_Switch_Controls_Btn", false);
}
void Player::reload_finished() {
    call_by_name(play_controller, "Handle_Switch_Controls_Btn", true);
}

void Player::on_frame() {
    if (restarting_) return;
    // Last frame's input is kept so that a press counts only in the frame it turns true; holding
    // the button does not repeat it.
    previous_ = input_;
    input_ = {};
    // A source that answers false may have filled part of the input, so it is cleared again.
    if (ports().read_input && !ports().read_input(*this, input_)) input_ = {};
    move_and_turn();
    if (WeaponManager* w = weapons(); w && w->active_and_enabled() && w->started()) {
        w->drive(*this, input_, previous_);
    }
    update_crosshair();
    if (input_.use_press && !previous_.use_press) use_pickup();
}

void Player::move_and_turn() {
    Transform& t = transform();
    const float dt = host::time().delta;
    // Look input is not scaled by the frame time: 2 units at turn_speed 3 turn 6 degrees in the
    // frame.
    if (input_.look.x != 0)
        t.set_rotation(axis_angle(kUp, input_.look.x * turn_speed) * t.rotation());
    if (Look* l = look.get()) l->turn(input_.look.y * turn_speed);
    const float speed = walk_speed * (input_.sprint_hold ? sprint_factor : 1.f);
    walk(object(), input_.move, speed * dt);
    follow_ground();
}

void Player::follow_ground() {
    // Walking is level and the mover only pushes out of what it meets, so the player would walk
    // up a hill and then on over the air beyond it: on a terrain it steps down onto the ground
    // under it (into a ravine, too). Riding, the vehicle carries the player.
    if (object().parent()) return;
    CharacterMover* mover = object().get<CharacterMover>();
    if (!mover || !mover->active_and_enabled()) return;
    const Vec3 at = transform().position();
    const Terrain* ground = terrain_under(object().scene().world(), at.x, at.z);
    if (!ground) return;
    // On a slope the capsule's round foot rests that much above the ground under its middle;
    // stepping further down would only push it back along the slope.
    const float rest = mover->radius * (1 / std::max(ground->normal(at.x, at.z).y, 0.2f) - 1);
    // With a radius of 0.5 and a normal y of 0.8, rest is 0.5 * (1.25 - 1) = 0.125; the floor of
    // 0.2 caps it at 4 radii on steep ground.
    const float above = at.y - ground->height(at.x, at.z) - rest;
    // Only downward: a player level with or below the resting height is left alone, as is a gap up
    // to 0.01.
    if (above > 0.01f) mover->move({0, -above, 0});
}

void Player::update_crosshair() {
    const Vec3 eye = aim_origin();
    const Vec3 aim = aim_direction();
    Pickup* best = nullptr;
    float best_distance = std::numeric_limits<float>::max();
    for (Pickup* p : Pickup::live()) {
        // The list is static, not kept per scene, so pick-ups of other scenes are passed over.
        if (&p->object().scene() != &object().scene()) continue;
        const Vec3 to = p->transform().position() - eye;
        const float d = length(to);
        if (d > use_range || d >= best_distance) continue;
        // At distance 0 there is no direction to compare, so the angle test is skipped, which also
        // avoids dividing by zero.
        if (d > 0 && glm::dot(to / d, aim) < kUseCone) continue;
        best = p;
        best_distance = d;
    }
    pickup_ = best;
    set_use_crosshair(best != nullptr);
}

void Player::set_use_crosshair(bool use) {
    // The health reference hears PickUpBtn at changes only, not every frame.
    if (use == use_crosshair_) return;
    use_crosshair_ = use;
    if (GameObject* cross = crosshair_.get()) {
        if (Image* image = cross->get<Image>())
            image->sprite = Sprite(use ? kUseSprite : kAimSprite);
    }
    call_by_name(health, "PickUpBtn", use);
}

void Player::use_pickup() {
    Pickup* p = pickup_.get();
    if (!p) return;
    if (p->hit_points > 0) heal(p->hit_points);
    if (p->weapon_slot != 0) {
        if (WeaponManager* w = weapons()) w->give(p->weapon_slot);
    }
    // Disabled before the destroy, so it stops counting as a live pick-up even if the object goes
    // later.
    p->set_enabled(false);
    host::world().destroy(p->object());
    pickup_.reset();
}

namespace {
const Reflect<Player> reflect_player = Reflect<Player>("FirstPersonPlayer")
                                           .field("hit_points", &Player::hit_points)
                                           .field("maximum_hit_points", &Player::maximum_hit_points)
                                           .field("walk_speed", &Player::walk_speed)
                                           .field("sprint_factor", &Player::sprint_factor)
                                           .field("turn_speed", &Player::turn_speed)
                                           .field("eye_height", &Player::eye_height)
                                           .field("use_range", &Player::use_range)
                                           .field("health", &Player::health)
                                           .field("play_controller", &Player::play_controller)
                                           .field("look", &Player::look)
                                           .op("Die", &Player::Die);
}  // namespace

}  // namespace host::fps
