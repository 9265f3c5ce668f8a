#pragma once
// Makes the game heard: the sound sources' play, stop, one-shot and pitch requests (through
// host::SoundOutput) and the first-person weapons' shots become voices of the mixer, each clip
// synthesized the first time it is asked for and kept. After every frame the voices follow
// their sources: pitch, volume, and where they are from the listener (the active camera): full
// up to kNearDistance and falling with distance past it, silent past kFarDistance, panned to
// the side they are on, and duller the further they are.
//
// Each kind of sound has its own level, so that a shot stands out of the ambience and the
// jeep's engine is heard over it. The living animals call now and then (their own clips,
// made here: the game's sound tables are left as they are), louder and sharper when wounded,
// fleeing or charging the listener.

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/ref.h"
#include "window/controls/scene_walk.h"
#include "window/sound/animals_seen.h"
#include "window/sound/mixer.h"

namespace host {
class Camera;
class GameObject;
class Scene;
class Slider;
class World;
namespace fps {
class WeaponManager;
}
}  // namespace host

namespace frontend {

inline constexpr float kNearDistance = 5;   // world units heard at full volume
inline constexpr float kFarDistance = 150;  // world units past which nothing is heard

// The volume of a sound `distance` world units from the listener, 0..1.
float distance_gain(float distance);

// The level of each kind of sound (recipe_of a clip's name), before distance: shots at 1,
// the ambience well under them.
float kind_gain(std::string_view recipe);

// Where a sound at `source` is heard by a listener at `listener` whose right hand points along
// `right` (a unit vector): gain before the kind's level, pan, low-pass.
Placement place(host::Vec3 source, host::Vec3 listener, host::Vec3 right);

class SoundSystem final : public host::SoundOutput {
public:
    explicit SoundSystem(Mixer& mixer);
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    void play(const host::SoundSource& source, const std::string& clip) override;
    void one_shot(const host::SoundSource& source, const std::string& clip) override;
    void stop(const host::SoundSource& source) override;

    // After each frame: voices follow their sources, shots are heard, animals call.
    void after_frame(host::World& world);
    // A screen button pressed by the player: a click in both ears.
    void click();

    // Every clip started, in order ("shot M4" for a shot, "call Zebra" for an animal's call),
    // for tests; the first few thousand only.
    const std::vector<std::string>& heard() const { return heard_; }

private:
    struct Animal {
        host::Ref<host::GameObject> object;
        host::Ref<host::Slider> health;
        std::string species;
        std::shared_ptr<const Clip> call, alarm;
        double next_call = 0;  // game time of the next call
        float last_health = 0;
        host::Vec3 last_position{0};
        float speed = 0;  // world units a second, smoothed
        double alarmed_until = 0;
        Mixer::Voice voice = 0;
    };

    std::shared_ptr<const Clip> clip(const std::string& name, float seconds);
    std::shared_ptr<const Clip> call_clip(const std::string& species, bool alarmed);
    Placement placement_of(host::Vec3 at, float gain, std::string_view kind) const;
    Placement placement_of(const host::SoundSource& source, std::string_view clip) const;
    void note(std::string name);
    void survey(host::World& world);
    void animals_call(host::World& world);

    Mixer& mixer_;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
    struct Tracked {
        host::Ref<host::SoundSource> source;
        Mixer::Voice voice;
        std::string_view kind;
    };
    std::vector<Tracked> tracked_;
    struct Shooter {
        host::Ref<host::fps::WeaponManager> weapons;
        int shots;
    };
    std::vector<Shooter> shooters_;
    std::vector<host::Ref<host::Camera>> cameras_;
    std::vector<Animal> animals_;
    std::vector<window::SeenAnimal> seen_;
    window::SceneMark surveyed_;
    double next_survey_ = 0;
    std::vector<std::string> heard_;
    host::Vec3 listener_{0};
    host::Vec3 right_{1, 0, 0};
    bool have_listener_ = false;
    std::minstd_rand random_{12345};
    double now_ = 0;
    double last_now_ = 0;  // another world's clock starts again
};

}  // namespace frontend
