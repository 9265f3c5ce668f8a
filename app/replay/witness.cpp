#include "app/replay/witness.h"

#include "host/core/log.h"

namespace app::replay {
namespace {

// The bot notes its own thinking in the host log; a replay has no bot, and those lines are not
// the game's.
constexpr std::string_view kDriverLines = "autopilot: ";

}  // namespace

Witness::Witness() {
    listener_ = host::log_sink().add_listener([this](std::string_view line) {
        if (!line.starts_with(kDriverLines)) log_.add_line(line);
    });
}

Witness::~Witness() { host::log_sink().remove_listener(listener_); }

Outcome Witness::outcome(std::uint64_t frames, const host::PrefValues& store) const {
    Outcome end;
    end.frames = frames;
    end.log_digest = log_.value();
    end.store_digest = store_digest(store);
    Digest lines;
    for (const std::string& line : lines_.lines()) lines.add_line(line);
    end.lines_digest = lines.value();
    end.lines = lines_.lines();
    return end;
}

}  // namespace app::replay
