#pragma once
// A game run outside any test: one world on the scene files and a store, stepped frame after
// frame from a first scene until whoever drives it says stop.
//
// Two small seams keep the session ready for a window later:
// - a FramePacer says how long each frame lasts (fixed 1/60 s now, the wall clock later);
// - a FrameDriver feeds each frame its input before it runs (the autopilot now, a window's
//   events later) and says after it whether to go on.
//
// A session runs on a fresh_world().

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/session/run_timing.h"
#include "host/core/world.h"

namespace host {
class Prefs;
}

namespace app {

// How long the next frame lasts.
class FramePacer {
public:
    virtual ~FramePacer() = default;
    // Unscaled seconds the next frame covers; may wait until it is due.
    virtual float next_frame() = 0;
};

// Every frame the same length, run back to back as fast as the machine allows.
class FixedPacer final : public FramePacer {
public:
    explicit FixedPacer(float seconds = 1.f / 60.f) : seconds_(seconds) {}
    float next_frame() override { return seconds_; }

private:
    float seconds_;  // > 0
};

// Frames as long as the wall clock says since the previous one, for a window: a frame never
// covers less than `min_frame` (it waits for it) nor more than `max_frame` (a stall, a debugger
// stop or a suspended laptop does not throw the game forward by minutes).
class WallClockPacer final : public FramePacer {
public:
    using Clock = std::function<double()>;      // seconds, steady
    using Sleep = std::function<void(double)>;  // waits that many seconds
    WallClockPacer(float min_frame = 1.f / 120.f, float max_frame = 0.1f, Clock clock = {},
                   Sleep sleep = {});
    float next_frame() override;

private:
    float min_frame_;
    float max_frame_;
    Clock clock_;
    Sleep sleep_;
    double last_ = -1;  // clock reading at the previous frame; < 0 before the first
};

// Feeds the frames.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Before each frame: press buttons, feed axes.
    virtual void before_frame(host::World& world) = 0;
    // After each frame; false ends the run.
    virtual bool after_frame(host::World& world) = 0;
};

// A world as a fresh program has it: every process-wide value of the game back to its start
// (host::reset_process), an empty sound journal, frames of 1/60 s, the seed, and the scene files
// of `scenes` to load from. No store is attached yet.
std::unique_ptr<host::World> fresh_world(const std::filesystem::path& scenes, unsigned seed);

struct SessionConfig {
    std::filesystem::path scenes;  // the scene files' folder
    unsigned seed = 1;
    bool verbose = false;      // print the host log as it happens
    long long max_frames = 0;  // frames one run may last at most; 0: no bound
};

class GameSession {
public:
    // `store` must outlive the session.
    GameSession(const SessionConfig& config, host::Prefs& store);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    host::World& world() { return *world_; }

    // Loads the first scene; false with a message when it cannot be loaded.
    bool start(std::string_view scene, std::string& error);

    enum class End {
        driver_done,  // the driver said stop
        stopped,      // `stop` read true (a signal)
        frame_limit,  // max_frames ran out
    };
    // Runs frames until one of the ends. The timing covers every run so far.
    End run(FrameDriver& driver, FramePacer& pacer, const std::atomic<bool>* stop = nullptr);

    const RunTiming& timing() const { return timing_; }

private:
    SessionConfig config_;
    std::unique_ptr<host::World> world_;
    RunTiming timing_;
    int log_listener_ = 0;
};

}  // namespace app
