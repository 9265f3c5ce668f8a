/*
 * Changes the caller's target in place; because an unset player object is skipped, an event cannot
 * clear a target already held.
 */
#include "wildlife/player_view.h"

#include "host/core/log.h"

namespace wildlife {

void follow_player_view(const std::string& name, host::Ref<host::GameObject>& target,
                        const host::Ref<host::GameObject>& fps_player,
                        const host::Ref<host::GameObject>& character_player) {
    if (name == "fps") {
        if (fps_player) target = fps_player;
    } else if (name == "chrt") {
        if (character_player) target = character_player;
    }
    host::log("nammm_", name);
}

}  // namespace wildlife
