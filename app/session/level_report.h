#pragma once
// The lines `hunt play` and `hunt level` print for a person: one per level played, and the
// summary of the saved progress.

#include <array>
#include <string>
#include <string_view>

#include "game/species_catalogue.h"
#include "game/weapon_table.h"

namespace host {
class Prefs;
}

namespace app {

inline constexpr int kLevelCount = 20;

// Kills of one play, by species.
using KillCounts = std::array<int, game::kSpeciesCount>;

// "m:ss" of game time; "h:mm:ss" from an hour on. Seconds are cut, not rounded.
std::string clock_text(double seconds);
// How a person calls the species ("hippo", not the catalogue's "hipo").
std::string_view species_word(game::Species species);
// How a person calls an item of the weapon screen, from its row of the weapon table:
// "Pickup_Sniper" reads "sniper", "BOW" "bow".
std::string weapon_word(std::string_view item);
// "3 zebra, 1 lion" in the catalogue's order; "no kills" when there are none.
std::string kills_text(const KillCounts& kills);

struct LevelResult {
    int level = 0;
    bool complete = false;
    double game_seconds = 0;  // from the level's start to its result screen
    std::string weapon;       // the item played with ("Pickup_Sniper")
    KillCounts kills{};
    float coins = 0;     // the balance on the result screen
    std::string reason;  // why a failed level failed, in words
    int attempt = 1;     // 1-based
    int attempts = 3;    // tries the autopilot allows a level; 0: no count of tries (a person)
};

// "level 4 complete in 3:12 game time (sniper): 3 zebra, 1 lion; coins 4000", or for a failure
// "level 4 failed after 5:00 game time (sniper): the time ran out; 2 zebra; coins 4000; trying
// again (attempt 2 of 3)" (or "; giving up after 3 attempts"; nothing after the coins when no
// tries are counted).
std::string level_line(const LevelResult& result);

// How many levels the saved progress holds complete: every level below the highest unlocked
// one, and level 20 itself once its completion is the last outcome saved (nothing unlocks past
// it, so that is the only trace it leaves).
int levels_complete(const host::Prefs& prefs);
// "N of 20 levels complete".
std::string summary_line(int complete);
// The same for `saved` levels the store holds; when this run completed more that could not be
// saved, "N of 20 levels complete (saved); K more completed but not saved".
std::string summary_line(int saved, int completed);

}  // namespace app
