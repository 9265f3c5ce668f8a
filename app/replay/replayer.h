#pragma once
// Plays a record back: as the session's pacer it gives each frame the length it had, as its
// driver it feeds before each frame what was fed before it then, and it stops after the last
// one. A feed that cannot be made (the button is not where it was: the scenes changed, or the
// record does not belong to them) stops the replay with the frame and the place.
//
// With `wall_clock`, frames are also held to their recorded lengths in real time, for a window.

#include <chrono>
#include <optional>
#include <string>

#include "app/replay/record.h"
#include "app/replay/witness.h"
#include "app/session/game_session.h"

namespace app::replay {

class Replayer final : public FrameDriver, public FramePacer {
public:
    // `record` must outlive the replayer.
    explicit Replayer(RecordFile& record, bool wall_clock = false);
    // A record made in memory, played from its encoding as a file's would be.
    explicit Replayer(const Record& record, bool wall_clock = false);

    float next_frame() override;
    void before_frame(host::World& world) override;
    bool after_frame(host::World& world) override;

    const Witness& witness() const { return witness_; }
    std::size_t frames_played() const { return next_; }
    // Why it stopped before the end; empty when it did not.
    const std::string& failure() const { return failure_; }

private:
    bool feed(host::World& world, const Event& event);

    std::optional<RecordFile> own_;  // the encoding of a record made in memory
    RecordFile& record_;
    bool wall_clock_;
    Witness witness_;
    std::size_t next_ = 0;  // the frame to feed next
    std::string failure_;
    std::chrono::steady_clock::time_point due_{};
};

// What differs between the record's end and the replay's, in words; empty when they agree.
std::string compare_outcomes(const Outcome& recorded, const Outcome& replayed);

}  // namespace app::replay
