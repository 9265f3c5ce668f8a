#pragma once
// Mixes the voices that sound now into one mono stream, for the audio device's thread. Voices
// are started, changed and stopped from the game thread; mix() runs on the device's; one lock
// keeps them apart (held for the length of one device buffer at most).

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "window/sound/synth.h"

namespace frontend {

class Mixer {
public:
    using Voice = std::uint64_t;  // 0 is never a voice

    // `gain` 0..1 (louder is clipped at the end), `pitch` the playback rate (> 0).
    Voice start(std::shared_ptr<const Clip> clip, float gain, float pitch, bool loop);
    void change(Voice voice, float gain, float pitch);
    void stop(Voice voice);
    bool sounding(Voice voice) const;
    std::size_t voices() const;
    void set_master(float volume);  // 0..1

    // Fills `out` with `frames` samples; silence (zeros) when nothing sounds.
    void mix(float* out, int frames);

private:
    struct Playing {
        Voice id;
        std::shared_ptr<const Clip> clip;
        double at;  // samples into the clip
        float gain, pitch;
        bool loop;
    };
    mutable std::mutex lock_;
    std::vector<Playing> playing_;
    Voice next_ = 1;
    float master_ = 1;
};

}  // namespace frontend
