#pragma once
// Records a run as it is played: put between the session and whoever drives it, it passes every
// call on and writes down each frame's length (as the world ran it, whatever paced it: a fixed
// step headless, the wall clock in a window) and everything fed to the world since the frame
// before (see host/core/feed.h), whoever fed it: the autopilot, a window's controls, a
// person's clicks. Feeds that change nothing (a button set to what it already was,
// an axis to its value, a stick to where it is) are left out.
//
// Make it (and so its Witness) before the session loads its first scene.

#include <map>
#include <string>

#include "app/replay/record.h"
#include "app/replay/witness.h"
#include "app/session/game_session.h"
#include "host/core/feed.h"

namespace app::replay {

class Recorder final : public FrameDriver, public host::FeedWatcher {
public:
    // `start` holds where the run begins (seed, first scene, scene digest, store).
    Recorder(FrameDriver& driver, Record start);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void before_frame(host::World& world) override;
    bool after_frame(host::World& world) override;

    void button(std::string_view name, bool held) override;
    void axis(std::string_view name, float value) override;
    void ui_button(const host::Component& button, host::ButtonFeed feed) override;
    void stick(const host::Component& joystick, host::Vec2 deflection) override;
    void call(const host::Component& target, const host::OpInfo& op, const host::Arg& arg) override;

    const Witness& witness() const { return witness_; }
    // The whole record, its end taken from the store as it stands now.
    Record finish(const host::PrefValues& store);

private:
    FrameDriver& driver_;
    Record record_;
    Witness witness_;
    std::vector<Event> pending_;
    std::map<std::string, bool, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace app::replay
