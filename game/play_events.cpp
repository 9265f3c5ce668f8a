/*
 * Holds the play-wide events and end flag, restored together by one reset.
 */
#include "game/play_events.h"

#include "host/core/process_reset.h"

namespace play_events {

host::Event<const std::string&> Player_Updated_Info;
host::Event<> Play_Started;
bool Level_End = false;

void reset() {
    Player_Updated_Info.reset();
    Play_Started.reset();
    Level_End = false;
}

namespace {
// Constructing this static object hands reset() to the process reset.
const host::ProcessReset reset_play_events(&reset);
}

}  // namespace play_events
