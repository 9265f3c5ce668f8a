#pragma once
// How predators and prey follow play_events::Player_Updated_Info: both
// retarget the same way, and both log every value they hear.

#include <string>

#include "host/core/object.h"
#include "host/core/ref.h"

namespace wildlife {

// "fps" makes `target` the first-person root, "chrt" the third-person
// character, each only when that object is set; any other value keeps the
// target. Every call logs "nammm_" followed by the value.
void follow_player_view(const std::string& name, host::Ref<host::GameObject>& target,
                        const host::Ref<host::GameObject>& fps_player,
                        const host::Ref<host::GameObject>& character_player);

}  // namespace wildlife
