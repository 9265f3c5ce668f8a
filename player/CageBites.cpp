/*
 * Turns each entry of an object tagged "Flesh" into damage on the player and a sound. Both the
 * player and the sound source are looked up once at start, and either may be missing without
 * stopping the other's effect.
 */
#include "player/CageBites.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/physics/collider.h"

void CageBites::on_start() {
    player_ = object().scene().find_first<host::fps::Player>();
    _audio = object().get<host::SoundSource>();
}

void CageBites::on_trigger_enter(host::Collider& other) {
    host::GameObject& body = other.object();
    if (body.tag() != "Flesh") return;
    host::log("shaerk", body.name());
    if (host::fps::Player* player = player_.get()) {
        // The cage's own transform is passed along with the damage, not that of the animal that
        // entered.
        player->apply_damage(Player_Health_Dec_Val, &transform(), true);
    }
    if (host::SoundSource* audio = _audio.get()) audio->play();
}

namespace {
using C = CageBites;
const host::Reflect<C> reflect_cage_player_health =
    host::Reflect<C>("Cage_Player_Health")
        .field("Player_Health_Dec_Val", &C::Player_Health_Dec_Val);
}  // namespace
