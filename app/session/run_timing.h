#pragma once
// What a run cost: game time against wall time, and the cost of each frame, for `--timing`.

#include <cstdint>
#include <ostream>
#include <vector>

namespace app {

class RunTiming {
public:
    // One frame that took `cost_seconds` of wall time.
    void add_frame(double cost_seconds);
    void add_wall(double seconds) { wall_seconds_ += seconds; }
    void set_game_time(double seconds) { game_seconds_ = seconds; }

    std::uint64_t frames() const { return costs_.size(); }
    double game_seconds() const { return game_seconds_; }
    double wall_seconds() const { return wall_seconds_; }
    // Game time per wall time; 0 before any wall time passed.
    double speed() const { return wall_seconds_ > 0 ? game_seconds_ / wall_seconds_ : 0; }
    // The frame cost below which `share` (0..1) of the frames lie, seconds; 0 without frames.
    double frame_cost_quantile(double share) const;

    // Lines for a person: game time, wall time, their ratio, frames, the median and
    // 99th-percentile frame cost, and the peak memory of the process.
    void print(std::ostream& out) const;

private:
    std::vector<float> costs_;  // seconds per frame, in order
    double game_seconds_ = 0;
    double wall_seconds_ = 0;
};

// The largest resident size the process has had, in kibibytes (getrusage).
long peak_memory_kib();

}  // namespace app
