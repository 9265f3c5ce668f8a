/*
 * Steps one game world frame by frame and measures what that costs. For a frame the pacer gives
 * the length, the driver acts, the world steps, and the driver then says whether to go on; a stop
 * flag or a frame limit also ends the loop. A session builds its world through fresh_world, which
 * resets process-wide state, so sessions should follow one another, not overlap. A scene is loaded
 * with start before run is called.
 */
#include "app/session/game_session.h"

#include <algorithm>
#include <iostream>
#include <thread>

#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"

namespace app {
namespace {

using SteadyClock = std::chrono::steady_clock;

double seconds_since(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

double steady_seconds() {
    return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count();
}

}  // namespace

WallClockPacer::WallClockPacer(float min_frame, float max_frame, Clock clock, Sleep sleep)
    : min_frame_(min_frame),
      max_frame_(std::max(max_frame, min_frame)),
      clock_(clock ? std::move(clock) : Clock(&steady_seconds)),
      sleep_(sleep ? std::move(sleep) : Sleep([](double s) {
          std::this_thread::sleep_for(std::chrono::duration<double>(s));
      })) {}

float WallClockPacer::next_frame() {
    double now = clock_();
    if (last_ < 0) {
        // The first frame has no predecessor, so it counts as begun min_frame_ ago and lasts about
        // that long.
        last_ = now - min_frame_;
    }
    double elapsed = now - last_;
    if (elapsed < min_frame_) {
        sleep_(min_frame_ - elapsed);
        now = clock_();
        // A sleep may wake slightly early by this clock; the max still keeps the frame from being
        // shorter than min_frame_.
        elapsed = std::max(now - last_, static_cast<double>(min_frame_));
    }
    // Stores the real reading, not the capped one: after a 3 s stall with a 0.1 s cap, the frame
    // covers 0.1 s and the other 2.9 s are dropped, not made up later.
    last_ = now;
    return static_cast<float>(std::min(elapsed, static_cast<double>(max_frame_)));
}

std::unique_ptr<host::World> fresh_world(const std::filesystem::path& scenes, unsigned seed) {
    // The reset comes before the world is built, so it cannot undo anything the new world or its
    // scene files set up.
    host::reset_process();
    host::sound_journal().clear();
    host::WorldConfig config;
    config.frame_time = 1.f / 60.f;
    config.seed = seed;
    auto world = std::make_unique<host::World>(config);
    host::SceneFiles(scenes).install(*world);
    return world;
}

GameSession::GameSession(const SessionConfig& config, host::Prefs& store)
    : config_(config), world_(fresh_world(config.scenes, config.seed)) {
    world_->set_prefs(&store);
    if (config.verbose) {
        log_listener_ = host::log_sink().add_listener(
            [](std::string_view line) { std::cerr << "log: " << line << '\n'; });
    }
}

GameSession::~GameSession() {
    // The world goes first, while the listener is still attached, so log lines written during its
    // teardown are still printed.
    world_.reset();
    if (log_listener_) host::log_sink().remove_listener(log_listener_);
}

bool GameSession::start(std::string_view scene, std::string& error) {
    if (world_->load_scene_now(scene)) return true;
    error = "cannot load the scene \"" + std::string(scene) + "\" from " +
            host::shown_path(config_.scenes);
    const std::string why = world_->last_load_error();
    if (!why.empty()) error += ": " + why;
    return false;
}

GameSession::End GameSession::run(FrameDriver& driver, FramePacer& pacer,
                                  const std::atomic<bool>* stop) {
    const auto started = SteadyClock::now();
    End end = End::driver_done;
    for (;;) {
        if (stop && stop->load()) {
            end = End::stopped;
            break;
        }
        if (config_.max_frames > 0 &&
            static_cast<long long>(timing_.frames()) >= config_.max_frames) {
            end = End::frame_limit;
            break;
        }
        const float delta = pacer.next_frame();
        // Read after the pacer returns: its waiting counts as wall time but not as frame cost.
        const auto frame_start = SteadyClock::now();
        driver.before_frame(*world_);
        world_->step(delta);
        const bool go_on = driver.after_frame(*world_);
        timing_.add_frame(seconds_since(frame_start));
        if (!go_on) break;
    }
    timing_.add_wall(seconds_since(started));
    // Set, not added like the wall time, because the world's own clock carries on from one run to
    // the next.
    timing_.set_game_time(world_->time().time);
    return end;
}

}  // namespace app
