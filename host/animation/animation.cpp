#include "host/animation/animation.h"

#include <algorithm>

#include "host/core/log.h"
#include "host/core/records.h"
#include "host/core/world.h"
#include "host/scene/reflect.h"

namespace host {

void StateMachine::set_bool(std::string_view parameter, bool value) {
    auto it = bools_.find(parameter);
    if (it == bools_.end()) it = bools_.emplace(std::string(parameter), false).first;
    it->second = value;
}

bool StateMachine::get_bool(std::string_view parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void StateMachine::set_trigger(std::string_view trigger) { triggers_.emplace_back(trigger); }

bool StateMachine::take_trigger(std::string_view trigger) {
    const bool fired = std::find(triggers_.begin() + static_cast<std::ptrdiff_t>(checked_),
                                 triggers_.end(), trigger) != triggers_.end();
    checked_ = triggers_.size();
    return fired;
}

Clip* ClipPlayer::clip(std::string_view name) {
    for (auto& c : clips) {
        if (c.name == name) return &c;
    }
    // A clip named by the scene data gets its state the first time it is asked for.
    if (std::find(clip_names.begin(), clip_names.end(), name) != clip_names.end()) {
        clips.push_back({std::string(name), object().scene().clip_length(name)});
        return &clips.back();
    }
    return nullptr;
}

void ClipPlayer::on_start() {
    if (play_on_start) play();
}

bool ClipPlayer::start_clip(std::string_view name) {
    Clip* c = clip(name);
    if (!c) {
        log("clip player on \"", object().name(), "\" has no clip \"", name, "\"");
        return false;
    }
    if (c->speed >= 0 && c->time >= c->length) c->time = 0;
    if (c->speed < 0 && c->time <= 0) c->time = c->length;
    current_ = c->name;
    playing_ = true;
    return true;
}

void ClipPlayer::play() {
    if (keeping_histories()) history_.push_back("play " + default_clip);
    start_clip(default_clip);
}

bool ClipPlayer::play(std::string_view name) {
    if (keeping_histories()) history_.push_back("play " + std::string(name));
    queued_.clear();
    return start_clip(name);
}

void ClipPlayer::play_queued(std::string_view name) {
    if (keeping_histories()) history_.push_back("queue " + std::string(name));
    if (!is_playing()) {
        start_clip(name);
    } else {
        queued_ = std::string(name);
    }
}

void ClipPlayer::cross_fade(std::string_view name, float seconds) {
    (void)seconds;  // blending is not observable headless
    if (current_ == name && playing_) return;
    if (keeping_histories()) history_.push_back("cross-fade " + std::string(name));
    start_clip(name);
}

void ClipPlayer::stop() {
    if (keeping_histories()) history_.push_back("stop");
    playing_ = false;
    queued_.clear();
}

bool ClipPlayer::is_playing() const { return playing_ && active_and_enabled(); }

void ClipPlayer::on_late_frame() {
    if (!playing_) return;
    Clip* c = clip(current_);
    if (!c) {
        playing_ = false;
        return;
    }
    c->time += time().delta * c->speed;
    if (c->loop) {
        if (c->time > c->length)
            c->time -= c->length * static_cast<float>(int(c->time / c->length));
        if (c->time < 0) c->time += c->length;
        return;
    }
    if (c->time >= c->length || c->time <= 0) {
        c->time = std::clamp(c->time, 0.f, c->length);
        playing_ = false;
        if (!queued_.empty()) start_clip(std::exchange(queued_, {}));
    }
}

namespace {

const Reflect<StateMachine> reflect_state_machine = Reflect<StateMachine>("StateMachine");

}  // namespace

namespace {

const Reflect<ClipPlayer> reflect_clip_player =
    Reflect<ClipPlayer>("ClipPlayer")
        .field("clips", &ClipPlayer::clip_names)
        .field("default_clip", &ClipPlayer::default_clip)
        .field("play_on_start", &ClipPlayer::play_on_start)
        .op("play", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::play))
        .op("stop", &ClipPlayer::stop);

}  // namespace

}  // namespace host
