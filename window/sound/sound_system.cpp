/*
 * Turns what the game does into mixer voices. Requests from sound sources arrive through play(),
 * one_shot() and stop() as they happen, while shots and animal calls are found by comparing the
 * game's state from frame to frame. after_frame() surveys the scene when due, then takes the
 * listener from a camera, and then updates source voices, shots and animals, since placing a sound
 * needs that listener. Synthesized clips stay in clips_ by name and are shared with the mixer.
 */
#include "window/sound/sound_system.h"

#include <algorithm>
#include <cmath>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/ui/camera.h"
#include "host/ui/ui.h"
#include "window/controls/scene_walk.h"
#include "window/sound/animals_seen.h"

namespace frontend {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr double kSurveyEvery = 0.5;  // seconds of game time between looks for new things
constexpr std::size_t kMostHeard = 4096;
constexpr int kMostCalling = 6;  // animals calling at once; more is a din

// Sounds quieter than this are not started: nobody would hear them.
constexpr float kInaudible = 0.01f;

}  // namespace

float distance_gain(float distance) {
    // Written as a negation so that a NaN distance also ends here, at full gain.
    if (!(distance > kNearDistance)) return 1;
    if (distance >= kFarDistance) return 0;
    // Falls as near/distance, and fades to nothing at the far distance instead of stopping.
    const float fade = (kFarDistance - distance) / (kFarDistance - kNearDistance);
    // At 50 units: 5 / 50 = 0.1, times a fade of 100 / 145, gives about 0.07.
    return kNearDistance / distance * fade;
}

float kind_gain(std::string_view recipe) {
    // The ambience is a bed under everything; the engine carries over it; a shot is the
    // loudest thing in the game.
    if (recipe == "ambience") return 0.22f;
    if (recipe == "music") return 0.35f;
    if (recipe == "engine") return 0.9f;
    if (recipe == "shot") return 1.f;
    if (recipe == "click" || recipe == "typing" || recipe == "coin") return 0.6f;
    return 0.8f;
}

Placement place(host::Vec3 source, host::Vec3 listener, host::Vec3 right) {
    const host::Vec3 to = source - listener;
    const float distance = glm::length(to);
    // The pan below stops at 0.85, which leaves the far ear 15 % of the sound. Two units straight
    // to the right give (2 - 0.5) / 3 * 0.85, about 0.43. The 0.5 test also keeps a source at the
    // listener's own position from dividing by zero.
    Placement p;
    p.gain = distance_gain(distance);
    // Close by, a sound is all round the head; from a few metres on it comes from its side.
    p.pan = distance > 0.5f ? std::clamp(glm::dot(to / distance, right), -1.f, 1.f) *
                                  std::min((distance - 0.5f) / 3.f, 1.f) * 0.85f
                            : 0.f;
    // The highs go first: from 20 kHz-ish near to about 1.2 kHz at the far distance.
    const float share = std::clamp((distance - 15) / (kFarDistance - 15), 0.f, 1.f);
    // Interpolates by ratio, as pitch is heard: halfway gives about 4.4 kHz, not the 8.6 kHz of a
    // straight line.
    const float cutoff = 16000.f * std::pow(1200.f / 16000.f, share);
    // The one-pole filter's coefficient for that cutoff: 1200 Hz at 44.1 kHz gives about 0.16.
    p.lowpass = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
    // Even the 16 kHz cutoff would give about 0.9, so near sounds bypass the filter outright.
    if (distance < 15) p.lowpass = 1;
    return p;
}

SoundSystem::SoundSystem(Mixer& mixer) : mixer_(mixer) {
    tracked_.reserve(32);
    shooters_.reserve(4);
    cameras_.reserve(8);
    animals_.reserve(256);
    heard_.reserve(kMostHeard);  // a note never allocates in a frame
    // Last, once the containers are ready: from here on the host can call play() and the rest.
    host::set_sound_output(this);
}

// Takes the pointer back before the members go, so the host is not left holding a dead object.
SoundSystem::~SoundSystem() { host::set_sound_output(nullptr); }

// `seconds` counts only when the name is first asked for; later requests share the kept clip
// whatever length they give.
std::shared_ptr<const Clip> SoundSystem::clip(const std::string& name, float seconds) {
    auto it = clips_.find(name);
    if (it == clips_.end())
        it = clips_.emplace(name, std::make_shared<const Clip>(synthesize(name, seconds))).first;
    return it->second;
}

std::shared_ptr<const Clip> SoundSystem::call_clip(const std::string& species, bool alarmed) {
    // The prefix keeps a species' two clips apart in clips_, which sources' clips and shots share.
    const std::string name = (alarmed ? "alarm " : "call ") + species;
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        it = clips_.emplace(name, std::make_shared<const Clip>(synthesize_call(species, alarmed)))
                 .first;
    }
    return it->second;
}

void SoundSystem::note(std::string name) {
    if (heard_.size() < kMostHeard) heard_.push_back(std::move(name));
}

Placement SoundSystem::placement_of(host::Vec3 at, float gain, std::string_view kind) const {
    // Without a listener the sound is central and undimmed by distance, but still gets its kind's
    // level.
    Placement p = have_listener_ ? place(at, listener_, right_) : Placement{};
    p.gain *= gain * kind_gain(kind);
    // The engine is the jeep's own: its rider hears it whole, whatever the camera.
    if (kind == "engine" && have_listener_ && glm::length(at - listener_) < 15) p.gain = gain;
    return p;
}

Placement SoundSystem::placement_of(const host::SoundSource& source, std::string_view clip) const {
    return placement_of(source.transform().position(), std::clamp(source.volume, 0.f, 1.f),
                        recipe_of(clip));
}

void SoundSystem::play(const host::SoundSource& source, const std::string& name) {
    // A new play replaces what this source was playing, so a source has at most one tracked voice.
    stop(source);
    const float seconds = source.object().scene().clip_length(name);
    const Mixer::Voice voice =
        mixer_.start(clip(name, seconds), placement_of(source, name), source.pitch, source.loop);
    // The Ref wants a non-const pointer, though the source is only read through it. The kind can
    // be kept as a view because it points at the recipe table's literals, not into `name`.
    tracked_.push_back({const_cast<host::SoundSource*>(&source), voice, recipe_of(name)});
    note(name);
}

void SoundSystem::one_shot(const host::SoundSource& source, const std::string& name) {
    const float seconds = source.object().scene().clip_length(name);
    // Not tracked: it overlaps the source's other sounds, keeps the place and pitch it started
    // with, and stop() does not reach it.
    mixer_.start(clip(name, seconds), placement_of(source, name), source.pitch, false);
    note(name);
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

void SoundSystem::click() {
    mixer_.start(clip("menu click", 0.08f), Placement{kind_gain("click"), 0, 1}, 1, false);
    note("menu click");
}

void SoundSystem::survey(host::World& world) {
    host::Scene& scene = world.scene();
    // A new scene or a clock that ran backwards makes the stored times meaningless: a call due at
    // 600 s would keep an animal mute for ten minutes after a restart at 0. All the lists start
    // afresh.
    if (!surveyed_.same(scene) || now_ < last_now_) {
        surveyed_.mark(scene);
        // Stopped before the list is cleared, because the voice ids go with it.
        for (Animal& a : animals_) mixer_.stop(a.voice);
        animals_.clear();
        seen_.clear();
        shooters_.clear();
        cameras_.clear();
    }
    std::erase_if(animals_, [](const Animal& a) { return !a.object.get(); });
    std::erase_if(shooters_, [](const Shooter& s) { return !s.weapons.get(); });
    std::erase_if(cameras_, [](const host::Ref<host::Camera>& c) { return !c.get(); });
    window::walk_scene(scene, [&](host::GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* camera = dynamic_cast<host::Camera*>(c.get())) {
                if (std::none_of(cameras_.begin(), cameras_.end(),
                                 [&](const auto& r) { return r.get() == camera; }))
                    cameras_.emplace_back(camera);
            } else if (auto* weapons = dynamic_cast<host::fps::WeaponManager*>(c.get())) {
                // A new shooter starts from its present count, so shots fired before it was found
                // are not played late.
                if (std::none_of(shooters_.begin(), shooters_.end(),
                                 [&](const Shooter& s) { return s.weapons.get() == weapons; }))
                    shooters_.push_back({weapons, weapons->shots_fired()});
            }
        }
        return true;
    });
    // Drop the gone before counting, so that the new entries are exactly those from `before` on.
    // With 5 seen, 2 gone and 1 new, `before` is 3 and index 3 is the new one; counted first, it
    // would be 5 and the loop would miss it.
    std::erase_if(seen_, [](const window::SeenAnimal& a) { return !a.object.get(); });
    const std::size_t before = seen_.size();
    window::find_animals(scene, seen_);
    for (std::size_t i = before; i < seen_.size(); ++i) {
        const window::SeenAnimal& seen = seen_[i];
        Animal a;
        a.object = seen.object;
        a.health = seen.health;
        a.species = seen.species;
        // Both clips are synthesized here, so a call starting later has no synthesis to wait for.
        a.call = call_clip(seen.species, false);
        a.alarm = call_clip(seen.species, true);
        a.last_health = seen.health ? seen.health->value() : 0;
        a.last_position = seen.object->transform().position();
        // The first call comes soon, so a level is never silent of its animals for long.
        a.next_call = now_ + std::uniform_real_distribution<double>(2, 20)(random_);
        animals_.push_back(std::move(a));
    }
}

// For each animal, updates its speed and sounding voice, then its alarm, then decides whether a
// call is due. The voice comes before the check for death, so a call already begun still follows
// its animal.
void SoundSystem::animals_call(host::World& world) {
    const float delta = world.time().delta;
    int calling = 0;
    // Calls left from earlier frames count towards kMostCalling too.
    for (const Animal& a : animals_) calling += a.voice != 0 && mixer_.sounding(a.voice);
    for (Animal& a : animals_) {
        host::GameObject* o = a.object.get();
        if (!o) continue;
        const host::Vec3 at = o->transform().position();
        if (delta > 0) {
            const float speed = glm::length(at - a.last_position) / delta;
            // Smooths the speed: a frame of 0.05 s moves it 20 % of the way to the new value. The
            // cap at 1 keeps a long frame from overshooting.
            a.speed += (speed - a.speed) * std::min(delta * 4, 1.f);
        }
        a.last_position = at;
        if (a.voice != 0) {
            if (mixer_.sounding(a.voice)) {
                mixer_.change(a.voice, placement_of(at, 1, "call"), 1);
            } else {
                // Clearing the finished voice is what lets the animal call again below.
                a.voice = 0;
            }
        }
        const host::Slider* bar = a.health.get();
        // An animal with no health slider counts as alive while its object is active, and is never
        // wounded.
        const float health = bar ? bar->value() : 1;
        const bool alive = o->active_in_hierarchy() && health >= window::kDeadBelow;
        if (!alive) {
            continue;
        }
        const bool wounded = bar && health < a.last_health;
        a.last_health = health;
        const float distance = have_listener_ ? glm::length(at - listener_) : 0;
        // Fleeing or charging: fast, and (for a charge) coming the listener's way.
        const bool rushing = a.speed > 6.f && distance < 60;
        if (wounded || rushing) {
            // Only the start of an alarm pulls the call forward. Alarmed at 10 s with a call due
            // at 25, it calls at 10.3; while the alarm keeps being renewed, the 3 to 6 s gaps
            // hold.
            if (now_ >= a.alarmed_until) a.next_call = std::min(a.next_call, now_ + 0.3);
            a.alarmed_until = now_ + 4;
        }
        if (now_ < a.next_call || a.voice != 0) continue;
        const bool alarmed = now_ < a.alarmed_until;
        // Rescheduled before the checks below, so an animal too far off or over the limit waits a
        // whole interval instead of trying every frame.
        a.next_call = now_ + (alarmed ? std::uniform_real_distribution<double>(3, 6)(random_)
                                      : std::uniform_real_distribution<double>(10, 30)(random_));
        if (distance >= kFarDistance || calling >= kMostCalling) continue;
        Placement p = placement_of(at, alarmed ? 1.f : 0.7f, "call");
        // At 100 units a calm call comes to just under 0.01 and is skipped; an alarmed one, at
        // about 0.014, is heard.
        if (p.gain < kInaudible) continue;
        a.voice = mixer_.start(alarmed ? a.alarm : a.call, p, 1, false);
        ++calling;
        note((alarmed ? "alarm " : "call ") + a.species);
    }
}

void SoundSystem::after_frame(host::World& world) {
    now_ = world.time().time;
    if (!surveyed_.same(world.scene()) || now_ >= next_survey_ || now_ < last_now_) {
        survey(world);
        next_survey_ = now_ + kSurveyEvery;
    }
    // Set after the survey, which compares the two times itself to notice a restarted clock.
    last_now_ = now_;
    const host::Camera* camera = nullptr;
    // The first active camera in the order they were found is the listener.
    for (const auto& ref : cameras_) {
        const host::Camera* c = ref.get();
        if (c && c->active_and_enabled()) {
            camera = c;
            break;
        }
    }
    have_listener_ = camera != nullptr;
    if (camera) {
        listener_ = camera->transform().position();
        const host::Vec3 right = camera->transform().right();
        // The ears are level: looking up or down does not move a sound between them.
        const host::Vec3 flat{right.x, 0, right.z};
        // A camera rolled onto its side has almost no level part to its right; the last usable
        // direction then stays.
        if (glm::length(flat) > 1e-3f) right_ = flat / glm::length(flat);
    }

    for (auto it = tracked_.begin(); it != tracked_.end();) {
        const host::SoundSource* source = it->source.get();
        if (!source || !mixer_.sounding(it->voice)) {
            // A loop whose source is gone would otherwise play on with nothing left to stop it.
            if (source == nullptr) mixer_.stop(it->voice);
            it = tracked_.erase(it);
            continue;
        }
        mixer_.change(it->voice,
                      placement_of(source->transform().position(),
                                   std::clamp(source->volume, 0.f, 1.f), it->kind),
                      source->pitch);
        ++it;
    }

    // The kit plays no sound of its own: each shot fired since the last frame is heard here,
    // at the shooter, with the weapon in hand.
    for (Shooter& s : shooters_) {
        const host::fps::WeaponManager* weapons = s.weapons.get();
        if (!weapons) continue;
        const int now = weapons->shots_fired();
        // A count that went down is taken over silently, so the next shot is heard as a rise from
        // there.
        if (now <= s.shots) {
            s.shots = now;
            continue;
        }
        s.shots = now;
        const host::fps::Weapon* weapon = weapons->weapon(weapons->current_slot());
        const std::string name = weapon ? weapon->object().name() : "gun";
        auto it = clips_.find("shot " + name);
        if (it == clips_.end()) {
            it = clips_.emplace("shot " + name, std::make_shared<const Clip>(synthesize_shot(name)))
                     .first;
        }
        // Played in the middle at full level, with neither distance nor pan applied.
        mixer_.start(it->second, Placement{kind_gain("shot"), 0, 1}, 1, false);
        note("shot " + name);
    }
    animals_call(world);
}

}  // namespace frontend
