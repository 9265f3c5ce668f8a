#pragma once
// What a run leaves behind, gathered the same way while recording and while replaying: the
// digest of every host log line the game writes (the autopilot's own notes are left out), the
// result lines, and at the end the digest of the store.
// It listens to the log from its construction, so make it before the first scene loads.

#include <cstdint>

#include "app/replay/digest.h"
#include "app/replay/record.h"
#include "app/replay/result_lines.h"

namespace host {
class World;
}

namespace app::replay {

class Witness {
public:
    Witness();
    ~Witness();
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;

    // After each frame; true when a result line was added (the last of lines()).
    bool after_frame(host::World& world) { return lines_.after_frame(world); }
    const std::vector<std::string>& lines() const { return lines_.lines(); }
    std::uint64_t log_digest() const { return log_.value(); }

    Outcome outcome(std::uint64_t frames, const host::PrefValues& store) const;

private:
    Digest log_;
    ResultLines lines_;
    int listener_ = 0;
};

}  // namespace app::replay
