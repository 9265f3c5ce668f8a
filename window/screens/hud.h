#pragma once
// The hunt's own HUD over the play screen, drawn from what the host shows of the play: the
// crosshair of the weapon in hand (opening while the player moves, none with a blade), the
// scope's round view with its reticle and black surround or the rifles' iron sight while
// zoomed, the hit marker (another for the killing shot), a puff of blood where an animal is hit
// and drops behind a wounded one, and the kill's confirmation with the species' name. The
// weapon's picture, name and rounds are drawn in the HUD canvas's own places (screens.cpp).
//
// What each weapon shows is the data of its row (game/weapon_aim.h).

#include <string_view>

#include "game/weapon_table.h"
#include "host/core/math.h"

struct ImDrawList;

namespace host {
class World;
}

namespace window {

class SceneView;
struct Fonts;

// The weapon in the player's hands, for the HUD.
struct InHand {
    const game::WeaponRow* row = nullptr;  // null: a weapon without a row
    int rounds = 0;
    int magazine = 0;
    bool uses_magazine = false;
    bool reloading = false;
    float reload_share = 0;  // of the reload done, 0..1
};
// False when the play scene has no player holding a weapon.
bool weapon_in_hand(host::World& world, InHand& out);

// Follows the animals' health since the last frame (hits, kills, blood), then draws.
// `in_play`: the play goes on with nothing over it (no dialogue, no pause).
void draw_hud(ImDrawList* list, host::World& world, const SceneView& view, const Fonts& fonts,
              float width, float height, bool in_play);

// What the last draw_hud showed, for tests.
struct HudShown {
    bool crosshair = false;
    host::Vec2 crosshair_at{0};
    float crosshair_gap = 0;  // pixels from the centre to each arm
    bool scope = false;
    bool irons = false;
    bool hit_marker = false;
    bool kill_marker = false;
    std::string_view kill_text;  // the confirmation shown, empty when none
    int blood = 0;               // puffs and drops drawn
    bool replay = false;         // the kill replay showed
};
const HudShown& hud_shown();

// The level's last kill is shown again as the level ends (its closing dialogue comes up): a
// couple of seconds from the shot's side, slowed down, from the HUD's own record of where the
// animal and the hunter were. It ends by itself; a key or a click ends it at once.
void skip_kill_replay();
bool kill_replay_showing();

}  // namespace window
