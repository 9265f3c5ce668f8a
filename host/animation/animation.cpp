/*
 * Keeps the parameters of state machines and runs clips against the game clock. A machine turns a
 * parameter name into its position in one process-wide name list and stores the value at that
 * position in its own table. The play calls of a clip player end in start_clip, which sets the
 * current clip and the playing flag; the late frame pass then advances the time, ends the clip and
 * starts a queued one.
 */
#include "host/animation/animation.h"

#include <algorithm>

#include "host/core/log.h"
#include "host/core/records.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

namespace host {

namespace {

// Names a game uses are few and short (inside a string's own buffer), so the
// table is a list searched front to back, reserved for more than any game has.
constexpr std::size_t kNamesReserved = 64;

// An id is a position in this list, so names are only appended; removing or reordering one would
// make every machine's table answer for the wrong names.
std::vector<std::string>& interned_names() {
    static std::vector<std::string> names = [] {
        std::vector<std::string> v;
        v.reserve(kNamesReserved);
        return v;
    }();
    return names;
}

}  // namespace

std::uint32_t StateMachine::intern(std::string_view parameter) {
    std::vector<std::string>& names = interned_names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == parameter) return static_cast<std::uint32_t>(i);
    }
    names.emplace_back(parameter);
    return static_cast<std::uint32_t>(names.size() - 1);
}

void StateMachine::on_create() {
    bools_.reserve(std::max(kNamesReserved, interned_names().size()));
}

void StateMachine::set_bool(std::string_view parameter, bool value) {
    const std::uint32_t id = intern(parameter);
    // The table grows just far enough for this id: setting id 5 on an empty table makes six
    // entries, with 0 to 4 left unset.
    if (id >= bools_.size()) bools_.resize(id + 1, kUnset);
    bools_[id] = value ? kTrue : kFalse;
}

bool StateMachine::get_bool(std::string_view parameter) const {
    const std::vector<std::string>& names = interned_names();
    // Searches without interning, so asking for an unknown name adds nothing; an unset entry or
    // one beyond this machine's table reads as false.
    for (std::size_t i = 0; i < names.size() && i < bools_.size(); ++i) {
        if (names[i] == parameter) return bools_[i] == kTrue;
    }
    return false;
}

std::map<std::string, bool, std::less<>> StateMachine::bools() const {
    std::map<std::string, bool, std::less<>> out;
    const std::vector<std::string>& names = interned_names();
    for (std::size_t i = 0; i < bools_.size(); ++i) {
        if (bools_[i] != kUnset) out.emplace(names[i], bools_[i] == kTrue);
    }
    return out;
}

void StateMachine::set_trigger(std::string_view trigger) { triggers_.emplace_back(trigger); }

bool StateMachine::take_trigger(std::string_view trigger) {
    const bool fired = std::find(triggers_.begin() + static_cast<std::ptrdiff_t>(checked_),
                                 triggers_.end(), trigger) != triggers_.end();
    // Marks every trigger so far as seen, whatever its name: with two different ones set, asking
    // for the first also uses up the second.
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
    // An unknown name leaves the current clip and its playing state as they were.
    if (!c) {
        log("clip player on \"", object().name(), "\" has no clip \"", name, "\"");
        return false;
    }
    // Without this rewind the next late frame would end the clip at once. At speed 1 and length 2,
    // a time of 2 goes back to 0; at speed -1, a time of 0 goes to 2.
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
        // There is one waiting place, so a later request replaces an earlier one.
        queued_ = std::string(name);
    }
}

void ClipPlayer::cross_fade(std::string_view name, float seconds) {
    (void)seconds;  // blending is not observable headless
    // A repeated request for the running clip is not recorded either, so calling this every frame
    // does not grow the history.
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
        // Drops whole lengths at once after a long frame: with length 2 and time 5 the quotient is
        // cut to 2, leaving time 1.
        if (c->time > c->length)
            c->time -= c->length * static_cast<float>(int(c->time / c->length));
        if (c->time < 0) c->time += c->length;
        return;
    }
    if (c->time >= c->length || c->time <= 0) {
        c->time = std::clamp(c->time, 0.f, c->length);
        playing_ = false;
        // The exchange empties the queue before the start, so the clip is started once. The
        // playing flag must be cleared before this, since start_clip sets it again.
        if (!queued_.empty()) start_clip(std::exchange(queued_, {}));
    }
}

namespace {

const Reflect<StateMachine> reflect_state_machine = Reflect<StateMachine>("StateMachine");

}  // namespace

namespace {

// Scene data fills the list of names under "clips", not the deque of clip states. The cast picks
// the play without an argument.
const Reflect<ClipPlayer> reflect_clip_player =
    Reflect<ClipPlayer>("ClipPlayer")
        .field("clips", &ClipPlayer::clip_names)
        .field("default_clip", &ClipPlayer::default_clip)
        .field("play_on_start", &ClipPlayer::play_on_start)
        .op("play", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::play))
        .op("stop", &ClipPlayer::stop);

}  // namespace

}  // namespace host
