/*
 * Tracks what each sound source plays and passes its requests to an optional output. Playing is
 * judged by the game clock alone: play works out an end time and is_playing compares against it,
 * with no word back from the output. One-shots leave that state untouched.
 */
#include "host/audio/audio.h"

#include <cmath>

#include "host/core/records.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

namespace host {

namespace {
SoundOutput* g_output = nullptr;
}  // namespace

void set_sound_output(SoundOutput* output) { g_output = output; }

SoundJournal& sound_journal() {
    static SoundJournal journal;
    return journal;
}

void SoundSource::on_start() {
    if (play_on_start) play();
}

void SoundSource::play() {
    if (keeping_histories()) history_.push_back("play " + clip.name);
    if (!clip) return;
    if (keeping_histories()) sound_journal().played.push_back(clip.name);
    playing_ = true;
    if (g_output) g_output->play(*this, clip.name);
    // Direction does not matter for the duration: a 3 second clip at pitch -1.5 ends after 2
    // seconds. The floor avoids a division by zero.
    const float rate = std::fabs(pitch) > 1e-6f ? std::fabs(pitch) : 1e-6f;
    ends_at_ = world().time().time + object().scene().clip_length(clip.name) / rate;
}

void SoundSource::stop() {
    if (keeping_histories()) history_.push_back("stop");
    if (playing_ && g_output) g_output->stop(*this);
    playing_ = false;
}

void SoundSource::on_disable() {
    // The flag stays set after a clip runs out, so the output can be told to stop one that has
    // already ended.
    if (playing_ && g_output) g_output->stop(*this);
    playing_ = false;
}

void SoundSource::play_one_shot(const SoundClip& one_shot) {
    if (keeping_histories()) history_.push_back("one-shot " + one_shot.name);
    if (one_shot && keeping_histories()) sound_journal().played.push_back(one_shot.name);
    if (one_shot && g_output) g_output->one_shot(*this, one_shot.name);
}

bool SoundSource::is_playing() const {
    if (!playing_ || !active_and_enabled()) return false;
    return loop || world().time().time < ends_at_;
}

namespace {

const Reflect<SoundSource> reflect_sound_source =
    Reflect<SoundSource>("SoundSource")
        .field("clip", &SoundSource::clip)
        .field("pitch", &SoundSource::pitch)
        .field("volume", &SoundSource::volume)
        .field("loop", &SoundSource::loop)
        .field("play_on_start", &SoundSource::play_on_start)
        .op("play", &SoundSource::play)
        .op("stop", &SoundSource::stop);

}  // namespace

}  // namespace host
