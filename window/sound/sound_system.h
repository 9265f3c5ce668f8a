#pragma once
// Makes the game heard: the sound sources' play, stop, one-shot and pitch requests (through
// host::SoundOutput) and the first-person weapons' shots become voices of the mixer, each clip
// synthesized the first time it is asked for and kept. After every frame the voices follow
// their sources: pitch, volume, and the distance to the listener (the active camera), full up
// to kNearDistance and falling with distance past it, silent past kFarDistance.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/ref.h"
#include "window/sound/mixer.h"

namespace host {
class World;
}

namespace frontend {

inline constexpr float kNearDistance = 5;   // world units heard at full volume
inline constexpr float kFarDistance = 150;  // world units past which nothing is heard

// The volume of a sound `distance` world units from the listener, 0..1.
float distance_gain(float distance);

class SoundSystem final : public host::SoundOutput {
public:
    explicit SoundSystem(Mixer& mixer);
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    void play(const host::SoundSource& source, const std::string& clip) override;
    void one_shot(const host::SoundSource& source, const std::string& clip) override;
    void stop(const host::SoundSource& source) override;

    // After each frame: voices follow their sources, shots are heard.
    void after_frame(host::World& world);

    // Every clip started, in order ("shot M4" for a shot), for tests.
    const std::vector<std::string>& heard() const { return heard_; }

private:
    std::shared_ptr<const Clip> clip(const std::string& name, float seconds);
    float gain_at(const host::SoundSource& source) const;

    Mixer& mixer_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    struct Tracked {
        host::Ref<host::SoundSource> source;
        Mixer::Voice voice;
    };
    std::vector<Tracked> tracked_;
    std::map<const void*, int> shots_;  // weapon managers' shot counts last frame
    std::vector<std::string> heard_;
    host::Vec3 listener_{0};
    bool have_listener_ = false;
};

}  // namespace frontend
