/*
 * Plays a record into a world one frame at a time. next_ is the state the steps share: next_frame
 * reads the length of that frame, before_frame hands its events to feed, and after_frame moves on
 * to the next one, so the three must be called in that order once per frame. A feed that cannot be
 * made fills failure_, and a non-empty failure_ makes both frame hooks stop. compare_outcomes
 * stands apart from this and puts the first difference between two outcomes into words.
 */
#include "app/replay/replayer.h"

#include <thread>

#include "app/replay/place.h"
#include "host/core/check.h"
#include "host/core/feed.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/input/feed_call.h"
#include "host/input/joystick.h"
#include "host/ui/ui.h"

namespace app::replay {

namespace {

// Encoding and reopening gives an in-memory record the same RecordFile interface as one from disk,
// so the rest of the class has a single way to read frames.
RecordFile encoded(const Record& record) {
    std::string error;
    std::optional<RecordFile> file = RecordFile::open(encode(record), error);
    HUNT_ASSERT(file, "a record made in memory reads back");
    return std::move(*file);
}

}  // namespace

Replayer::Replayer(RecordFile& record, bool wall_clock)
    : record_(record), wall_clock_(wall_clock) {}

// own_ is declared before record_ and so is built first; swapping the two members would bind the
// reference to an optional that holds nothing yet.
Replayer::Replayer(const Record& record, bool wall_clock)
    : own_(encoded(record)), record_(*own_), wall_clock_(wall_clock) {}

// Once the recorded frames run out it answers 1/60 s, so a caller still gets a usable length.
float Replayer::next_frame() {
    const float delta = next_ < record_.frames() ? record_.frame(next_).delta : 1.f / 60.f;
    if (wall_clock_) {
        const auto now = std::chrono::steady_clock::now();
        // A zero due_ means no frame has been paced yet: the schedule starts at the first call,
        // which therefore does not sleep.
        if (due_ == std::chrono::steady_clock::time_point{}) due_ = now;
        if (due_ > now) std::this_thread::sleep_until(due_);
        // The next time is counted from the planned one, not from now, so lateness does not add
        // up: with 20 ms frames, a call that comes 5 ms late is followed by a wait of at most 15
        // ms.
        due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(delta));
    }
    return delta;
}

// Makes one recorded feed, or returns false with failure_ set. Button and axis events go by name
// to the world's input; the other kinds first need the component at their recorded place.
bool Replayer::feed(host::World& world, const Event& event) {
    std::string error;
    host::Component* target = nullptr;
    switch (event.kind) {
        case Event::Kind::button:
            world.input().set_button(event.name, event.held);
            return true;
        case Event::Kind::axis:
            world.input().set_axis(event.name, event.x);
            return true;
        default:
            target = find_place(world.scene(), event.place, error);
            break;
    }
    if (!target) {
        failure_ = "frame " + std::to_string(next_) + ": " + error;
        return false;
    }
    // Covers a place that still exists but now holds a different kind of component.
    auto wrong = [&](const char* what) {
        failure_ =
            "frame " + std::to_string(next_) + ": " + place_text(event.place) + " is not " + what;
        return false;
    };
    switch (event.kind) {
        case Event::Kind::press:
        case Event::Kind::release:
        case Event::Kind::cancel: {
            auto* button = dynamic_cast<host::Button*>(target);
            if (!button) return wrong("a button");
            if (event.kind == Event::Kind::press)
                button->press();
            else if (event.kind == Event::Kind::release)
                button->release();
            else
                button->cancel();
            return true;
        }
        case Event::Kind::stick: {
            auto* stick = dynamic_cast<host::Joystick*>(target);
            if (!stick) return wrong("a joystick");
            stick->set({event.x, event.y});
            return true;
        }
        case Event::Kind::call:
            if (!host::feed_call(*target, event.name, event.arg))
                return wrong(("something with the operation " + event.name).c_str());
            return true;
        default:
            return true;
    }
}

// The first failed event ends the frame's feeding; after_frame then reports the stop.
void Replayer::before_frame(host::World& world) {
    if (next_ >= record_.frames() || !failure_.empty()) return;
    for (const Event& event : record_.frame(next_).events) {
        if (!feed(world, event)) return;
    }
}

// A failed frame returns before the count moves, so frames_played() leaves it out. For a record of
// three frames the results are true, true, false.
bool Replayer::after_frame(host::World& world) {
    if (!failure_.empty()) return false;
    ++next_;
    witness_.after_frame(world);
    return next_ < record_.frames();
}

// Checks run in a fixed order and only the first mismatch is told, so a differing frame count
// hides differences in lines, log or store.
std::string compare_outcomes(const Outcome& recorded, const Outcome& replayed) {
    if (recorded.frames != replayed.frames) {
        return "the record has " + std::to_string(recorded.frames) + " frames, the replay ran " +
               std::to_string(replayed.frames);
    }
    if (recorded.lines != replayed.lines || recorded.lines_digest != replayed.lines_digest) {
        return "the result lines differ (digest " + hex(recorded.lines_digest) + " recorded, " +
               hex(replayed.lines_digest) + " replayed)";
    }
    if (recorded.log_digest != replayed.log_digest) {
        return "the log differs (digest " + hex(recorded.log_digest) + " recorded, " +
               hex(replayed.log_digest) + " replayed)";
    }
    if (recorded.store_digest != replayed.store_digest) {
        return "the saved values differ (digest " + hex(recorded.store_digest) + " recorded, " +
               hex(replayed.store_digest) + " replayed)";
    }
    return {};
}

}  // namespace app::replay
