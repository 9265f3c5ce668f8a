/*
 * Turns a live run into a Record. The host reports feeds as they happen and they gather in
 * pending_; before_frame moves them into a new frame, after_frame gives that frame its length, and
 * finish adds the end as the witness saw it. Reports arrive from construction until finish or
 * destruction, as long as this recorder stays the host's feed watcher.
 */
#include "app/replay/recorder.h"

#include <algorithm>
#include <bit>

#include "app/replay/place.h"
#include "host/input/joystick.h"

namespace app::replay {

Recorder::Recorder(FrameDriver& driver, Record start) : driver_(driver), record_(std::move(start)) {
    // Frames that came with the start are dropped, so frames.back() is one opened by this run.
    record_.frames.clear();
    host::set_feed_watcher(this);
}

Recorder::~Recorder() {
    // Another watcher may have been set since; only our own registration is taken back.
    if (host::feed_watcher() == this) host::set_feed_watcher(nullptr);
}

void Recorder::before_frame(host::World& world) {
    // The driver goes first, so what it feeds now still lands in pending_ and belongs to the frame
    // opened below.
    driver_.before_frame(world);
    record_.frames.push_back(Frame{0, std::move(pending_)});
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pending_.clear();
}

bool Recorder::after_frame(host::World& world) {
    if (!record_.frames.empty()) record_.frames.back().delta = world.time().unscaled_delta;
    const bool go_on = driver_.after_frame(world);
    witness_.after_frame(world);
    return go_on;
}

void Recorder::button(std::string_view name, bool held) {
    auto [it, fresh] = buttons_.try_emplace(std::string(name), held);
    // The first feed of a name is kept whatever its value, as nothing earlier is known here. Held,
    // held, released leaves two events.
    if (!fresh && it->second == held) return;
    it->second = held;
    Event e;
    e.kind = Event::Kind::button;
    e.name = name;
    e.held = held;
    pending_.push_back(std::move(e));
}

void Recorder::axis(std::string_view name, float value) {
    auto [it, fresh] = axes_.try_emplace(std::string(name), value);
    // Compared by bits: 0 and -0 count as a change although == calls them equal, and a repeated
    // NaN does not.
    if (!fresh && std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(value))
        return;
    it->second = value;
    Event e;
    e.kind = Event::Kind::axis;
    e.name = name;
    e.x = value;
    pending_.push_back(std::move(e));
}

void Recorder::ui_button(const host::Component& button, host::ButtonFeed feed) {
    Event e;
    e.kind = feed == host::ButtonFeed::press     ? Event::Kind::press
             : feed == host::ButtonFeed::release ? Event::Kind::release
                                                 : Event::Kind::cancel;
    e.place = place_of(button);
    pending_.push_back(std::move(e));
}

void Recorder::stick(const host::Component& joystick, host::Vec2 deflection) {
    const auto* stick = dynamic_cast<const host::Joystick*>(&joystick);
    const host::Vec2 clamped = glm::clamp(deflection, host::Vec2(-1), host::Vec2(1));
    // A push to (2, 0) changes nothing for a stick already at (1, 0). An event that is kept stores
    // the deflection as it was given.
    if (stick && stick->deflection() == clamped) return;
    Event e;
    e.kind = Event::Kind::stick;
    e.place = place_of(joystick);
    e.x = deflection.x;
    e.y = deflection.y;
    pending_.push_back(std::move(e));
}

void Recorder::call(const host::Component& target, const host::OpInfo& op, const host::Arg& arg) {
    Event e;
    e.kind = Event::Kind::call;
    e.place = place_of(target);
    e.name = op.name;
    e.arg = arg;
    pending_.push_back(std::move(e));
}

Record Recorder::finish(const host::PrefValues& store) {
    host::set_feed_watcher(nullptr);
    // Feeds still in pending_ had no frame after them and do not enter the record.
    record_.end = witness_.outcome(record_.frames.size(), store);
    return record_;
}

}  // namespace app::replay
