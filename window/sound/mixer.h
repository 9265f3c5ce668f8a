#pragma once
// Mixes the voices that sound now into one stereo stream (left and right samples interleaved),
// for the audio device's thread. Each voice has a gain, a place between the ears and a low-pass
// (far sounds lose their highs). Voices are started, changed and stopped from the game thread;
// mix() runs on the device's; one lock keeps them apart (held for the length of one device
// buffer at most).

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "window/sound/synth.h"

namespace frontend {

inline constexpr int kChannels = 2;  // left, right

// Where a voice sounds: `gain` 0..1 (louder is clipped at the end); `pan` -1 (all left) .. 1
// (all right), 0 in the middle at full gain on both sides; `lowpass` the share of each new
// sample a one-pole filter lets through, 1 (unfiltered) down to near 0 (only rumble).
struct Placement {
    float gain = 1;
    float pan = 0;
    float lowpass = 1;
};

class Mixer {
public:
    using Voice = std::uint64_t;  // 0 is never a voice

    Mixer() { playing_.reserve(64); }
    // `pitch` the playback rate (> 0).
    Voice start(std::shared_ptr<const Clip> clip, Placement at, float pitch, bool loop);
    Voice start(std::shared_ptr<const Clip> clip, float gain, float pitch, bool loop) {
        return start(std::move(clip), Placement{gain, 0, 1}, pitch, loop);
    }
    void change(Voice voice, Placement at, float pitch);
    void change(Voice voice, float gain, float pitch) { change(voice, {gain, 0, 1}, pitch); }
    void stop(Voice voice);
    bool sounding(Voice voice) const;
    std::size_t voices() const;
    void set_master(float volume);  // 0..1

    // Fills `out` with `frames` left-right pairs (2 x frames floats); silence when nothing
    // sounds.
    void mix(float* out, int frames);

private:
    struct Playing {
        Voice id;
        std::shared_ptr<const Clip> clip;
        double at;  // samples into the clip
        Placement place;
        float pitch;
        bool loop;
        float filtered = 0;  // the low-pass's last output
    };
    mutable std::mutex lock_;
    std::vector<Playing> playing_;
    Voice next_ = 1;
    float master_ = 1;
};

// How loud each side is for `pan`: full on the near side and in the middle, falling to nothing
// on the far side at the very edge.
inline float left_share(float pan) { return pan <= 0 ? 1.f : 1.f - (pan > 1 ? 1.f : pan); }
inline float right_share(float pan) { return pan >= 0 ? 1.f : 1.f + (pan < -1 ? -1.f : pan); }

}  // namespace frontend
