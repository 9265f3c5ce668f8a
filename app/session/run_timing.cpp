/*
 * Collects the cost of single frames along with total wall and game time, and prints them as a
 * short report. Costs are kept one by one because the quantiles are worked out from the full list
 * on request.
 */
#include "app/session/run_timing.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "app/session/level_report.h"

namespace app {

void RunTiming::add_frame(double cost_seconds) {
    costs_.push_back(static_cast<float>(cost_seconds));
}

double RunTiming::frame_cost_quantile(double share) const {
    if (costs_.empty()) return 0;
    // A copy, because nth_element reorders its range and costs_ keeps the frames in order.
    std::vector<float> sorted = costs_;
    const double clamped = std::clamp(share, 0.0, 1.0);
    // Nearest rank: the smallest cost with at least `share` of the frames at or below it.
    const auto rank = static_cast<std::size_t>(
        std::max(1.0, std::ceil(clamped * static_cast<double>(sorted.size()))));
    // rank counts from 1, hence the -1: a share of 0.5 over 5 frames gives ceil(2.5) = 3, index 2.
    // A share of 0 is raised to rank 1, the smallest cost.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(rank - 1), sorted.end());
    return sorted[rank - 1];
}

void RunTiming::print(std::ostream& out) const {
    // fixed and the precision stick to a stream, so the caller's settings are put back at the end.
    const auto flags = out.flags();
    const auto precision = out.precision();
    out << std::fixed;
    out << "game time " << clock_text(game_seconds_) << " (" << std::setprecision(1)
        << game_seconds_ << " s), wall time " << std::setprecision(2) << wall_seconds_ << " s, "
        << std::setprecision(0) << speed() << "x real time\n";
    out << frames() << " frames, frame cost median " << std::setprecision(1)
        << frame_cost_quantile(0.5) * 1e6 << " us, 99th percentile "
        << frame_cost_quantile(0.99) * 1e6 << " us\n";
    out << "peak memory " << std::setprecision(1) << static_cast<double>(peak_memory_kib()) / 1024
        << " MiB\n";
    out.flags(flags);
    out.precision(precision);
}

long peak_memory_kib() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // kibibytes on Linux
}

}  // namespace app
