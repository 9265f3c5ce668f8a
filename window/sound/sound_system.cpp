/*
 * Turns the host's sound requests into mixer voices and keeps them matched to their sources. Clips
 * are synthesized on first use and cached by name. Voices begun by play() are tracked, so
 * after_frame() can update, stop or forget them, while one-shots and weapon shots run on
 * untouched. after_frame() also moves the listener, from which every later gain is worked out.
 */
#include "window/sound/sound_system.h"

#include <algorithm>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/ui/camera.h"

namespace frontend {

float distance_gain(float distance) {
    // Written as a negation so that a NaN distance also gives full volume.
    if (!(distance > kNearDistance)) return 1;
    if (distance >= kFarDistance) return 0;
    // Falls as near/distance, and fades to nothing at the far distance instead of stopping.
    const float fade = (kFarDistance - distance) / (kFarDistance - kNearDistance);
    // At 50 units: 5/50 is 0.1, the fade is 100/145 or about 0.69, so the gain is about 0.07.
    return kNearDistance / distance * fade;
}

SoundSystem::SoundSystem(Mixer& mixer) : mixer_(mixer) { host::set_sound_output(this); }

SoundSystem::~SoundSystem() { host::set_sound_output(nullptr); }

std::shared_ptr<const Clip> SoundSystem::clip(const std::string& name, float seconds) {
    // The name alone is the key, so the length given on the first request holds for later ones.
    auto it = clips_.find(name);
    if (it == clips_.end())
        it = clips_.emplace(name, std::make_shared<const Clip>(synthesize(name, seconds))).first;
    return it->second;
}

float SoundSystem::gain_at(const host::SoundSource& source) const {
    // With no active camera the distance counts as 0, leaving just the source's own volume.
    const float distance =
        have_listener_ ? glm::length(source.transform().position() - listener_) : 0.f;
    return std::clamp(source.volume, 0.f, 1.f) * distance_gain(distance);
}

void SoundSystem::play(const host::SoundSource& source, const std::string& name) {
    // Ends the source's earlier voice, so each source has at most one tracked voice.
    stop(source);
    const float seconds = source.object().scene().clip_length(name);
    const Mixer::Voice voice =
        mixer_.start(clip(name, seconds), gain_at(source), source.pitch, source.loop);
    tracked_.push_back({const_cast<host::SoundSource*>(&source), voice});
    heard_.push_back(name);
}

void SoundSystem::one_shot(const host::SoundSource& source, const std::string& name) {
    const float seconds = source.object().scene().clip_length(name);
    // The voice id is dropped: stop() cannot end this sound, and its gain and pitch stay as they
    // were at the start.
    mixer_.start(clip(name, seconds), gain_at(source), source.pitch, false);
    heard_.push_back(name);
}

void SoundSystem::stop(const host::SoundSource& source) {
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->source.get() == &source) {
            mixer_.stop(it->voice);
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundSystem::after_frame(host::World& world) {
    host::Scene& scene = world.scene();
    const host::Camera* camera = nullptr;
    for (const host::Camera* c : scene.find_all<host::Camera>()) {
        if (c->active_and_enabled()) {
            camera = c;
            break;
        }
    }
    // The listener is settled before the voices below, since gain_at() reads it.
    have_listener_ = camera != nullptr;
    if (camera) listener_ = camera->transform().position();

    for (auto it = tracked_.begin(); it != tracked_.end();) {
        const host::SoundSource* source = it->source.get();
        if (!source || !mixer_.sounding(it->voice)) {
            // A voice whose source is gone must be stopped here, or a looping one would play on
            // with nothing left to end it.
            if (source == nullptr) mixer_.stop(it->voice);
            it = tracked_.erase(it);
            continue;
        }
        mixer_.change(it->voice, gain_at(*source), source->pitch);
        ++it;
    }

    // The kit plays no sound of its own: each shot fired since the last frame is heard here,
    // at the shooter, with the weapon in hand.
    std::map<const void*, int> counts;
    for (const host::fps::WeaponManager* weapons : scene.find_all<host::fps::WeaponManager>()) {
        const int now = weapons->shots_fired();
        counts[weapons] = now;
        auto last = shots_.find(weapons);
        // A manager seen for the first time only sets its baseline, so shots counted before then
        // stay silent. A count that fell, say from 12 to 0, is likewise just recorded.
        if (last == shots_.end() || now <= last->second) continue;
        const host::fps::Weapon* weapon = weapons->weapon(weapons->current_slot());
        const std::string name = weapon ? weapon->object().name() : "gun";
        // The prefix keeps a weapon's shot apart from an ordinary clip of the same name in the
        // shared cache.
        auto it = clips_.find("shot " + name);
        if (it == clips_.end()) {
            it = clips_.emplace("shot " + name, std::make_shared<const Clip>(synthesize_shot(name)))
                     .first;
        }
        mixer_.start(it->second, 1, 1, false);
        heard_.push_back("shot " + name);
    }
    // Replacing the whole map forgets managers no longer in the scene.
    shots_ = std::move(counts);
}

}  // namespace frontend
