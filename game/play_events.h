#pragma once
// What play tells the rest of the game without anyone holding the play
// controller: the active player changing, play starting at the objective's OK,
// and whether a level has ended. Predators, prey, the hunt tally and the
// result lines listen here, so none of them needs the controller's folder.

#include <string>

#include "host/core/event.h"

// Handler of the player-view event: "fps" when the first-person player
// becomes the active player, "chrt" when the third-person character does.
using Player_Info = void(const std::string& name);

namespace play_events {

// Raised whenever the active player object changes; outlives the scene.
extern host::Event<const std::string&> Player_Updated_Info;
// Raised at the objective's OK, after the HUD shows and before the minimap
// does, when the controller names a hunt tally: the tally shows the level's
// animals on the minimap. Outlives the scene.
extern host::Event<> Play_Started;
// Set by the failure, time-up and completion endings; never cleared by the
// game (a fresh process, or host::reset_process, starts it false).
extern bool Level_End;

// What the failure dialogue says for a failed mission and for a target that got away.
inline constexpr const char* kFailedMessage = "You Failed the Mission!!!";
inline constexpr const char* kMissedMessage = "You Missed the Target!!!";

void reset();

}  // namespace play_events
