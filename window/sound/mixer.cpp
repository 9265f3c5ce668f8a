/*
 * Sums the playing voices into the stereo buffer the audio device asks for. Starting, changing and
 * stopping edit one list under the lock that mix() also takes, so a change is heard from the next
 * buffer on. A one-shot leaves the list when its samples run out; a loop stays until stop().
 */
#include "window/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace frontend {

Mixer::Voice Mixer::start(std::shared_ptr<const Clip> clip, Placement at, float pitch, bool loop) {
    // An empty looping clip would make mix() take fmod by a size of 0, so it gets no voice.
    if (!clip || clip->samples.empty()) return 0;
    std::lock_guard<std::mutex> hold(lock_);
    const Voice id = next_++;
    playing_.push_back({id, std::move(clip), 0.0, at, pitch, loop});
    return id;
}

void Mixer::change(Voice voice, Placement at, float pitch) {
    std::lock_guard<std::mutex> hold(lock_);
    for (Playing& p : playing_) {
        // The id of a voice that has ended matches nothing, and the change is dropped.
        if (p.id == voice) p.place = at, p.pitch = pitch;
    }
}

void Mixer::stop(Voice voice) {
    std::lock_guard<std::mutex> hold(lock_);
    std::erase_if(playing_, [voice](const Playing& p) { return p.id == voice; });
}

bool Mixer::sounding(Voice voice) const {
    std::lock_guard<std::mutex> hold(lock_);
    return std::any_of(playing_.begin(), playing_.end(),
                       [voice](const Playing& p) { return p.id == voice; });
}

std::size_t Mixer::voices() const {
    std::lock_guard<std::mutex> hold(lock_);
    return playing_.size();
}

void Mixer::set_master(float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    master_ = std::clamp(volume, 0.f, 1.f);
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.f);
    std::lock_guard<std::mutex> hold(lock_);
    for (Playing& p : playing_) {
        const std::vector<float>& s = p.clip->samples;
        const double size = static_cast<double>(s.size());
        // A pitch of 0 or less would stand still or run backwards: the slowest rate instead.
        const double rate = std::max(static_cast<double>(p.pitch), 0.01);
        const float left = p.place.gain * left_share(p.place.pan);
        const float right = p.place.gain * right_share(p.place.pan);
        const float k = std::clamp(p.place.lowpass, 0.001f, 1.f);
        for (int i = 0; i < frames; ++i) {
            if (p.at >= size) {
                if (!p.loop) break;
                // Keeps the fraction past the end, so the loop holds its pitch: 100.5 in a clip of
                // 100 goes on at 0.5.
                p.at = std::fmod(p.at, size);
            }
            // Linear interpolation between neighbours.
            const auto n = static_cast<std::size_t>(p.at);
            const float frac = static_cast<float>(p.at - static_cast<double>(n));
            const float a = s[n];
            // The last sample's neighbour is the first one in a loop, silence in a one-shot.
            const float b = n + 1 < s.size() ? s[n + 1] : (p.loop ? s[0] : 0.f);
            // `filtered` lives in the voice, so the filter runs on smoothly from one buffer to the
            // next.
            p.filtered += k * (a + (b - a) * frac - p.filtered);
            out[2 * i] += p.filtered * left;
            out[2 * i + 1] += p.filtered * right;
            p.at += rate;
        }
    }
    std::erase_if(playing_, [](const Playing& p) {
        return !p.loop && p.at >= static_cast<double>(p.clip->samples.size());
    });
    // Clipping comes after the master volume: two voices summing to 1.6 at master 0.5 give 0.8,
    // unclipped.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i] * master_, -1.f, 1.f);
}

}  // namespace frontend
