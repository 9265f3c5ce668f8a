/*
 * Turns level results and saved progress into short texts for a person to read. level_line joins
 * the clock, weapon and kill texts into one sentence per attempt, while levels_complete reads the
 * prefs for the count that summary_line words. Nothing here keeps state between calls or changes
 * the prefs.
 */
#include "app/session/level_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "game/prefs_keys.h"
#include "host/core/text.h"
#include "host/store/prefs.h"

namespace app {

std::string clock_text(double seconds) {
    // Rounds down, so 59.9 shows as 0:59; negative and NaN times fail the test and show as 0:00.
    const long total = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char out[32];
    // Hours appear only from 3600 s on: 3725 gives 1:02:05, while 65 gives 1:05.
    if (total >= 3600) {
        std::snprintf(out, sizeof out, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(out, sizeof out, "%ld:%02ld", total / 60, total % 60);
    }
    return out;
}

std::string_view species_word(game::Species species) { return game::info(species).word; }

std::string weapon_word(std::string_view item) {
    if (const game::WeaponRow* row = game::weapon_of_item(item)) return std::string(row->word);
    // An item the table does not know reads as its name, without a pick-up's prefix.
    constexpr std::string_view kPrefix = "Pickup_";
    // The strict size test keeps a bare prefix as the word instead of cutting it to nothing.
    if (item.starts_with(kPrefix) && item.size() > kPrefix.size())
        item.remove_prefix(kPrefix.size());
    std::string word(item);
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word.empty() ? "no weapon" : word;
}

std::string kills_text(const KillCounts& kills) {
    std::string out;
    for (const auto& s : game::kSpecies) {
        const int n = kills[game::index_of(s.species)];
        if (n <= 0) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + std::string(species_word(s.species));
    }
    return out.empty() ? "no kills" : out;
}

std::string level_line(const LevelResult& r) {
    std::string line = "level " + std::to_string(r.level);
    line += r.complete ? " complete in " : " failed after ";
    line += clock_text(r.game_seconds) + " game time (" + weapon_word(r.weapon) + "): ";
    if (!r.complete) line += (r.reason.empty() ? "it failed" : r.reason) + "; ";
    line += kills_text(r.kills) + "; coins " + host::text(r.coins);
    // With attempts at 0 the line ends after the coins. Attempt 1 of 3 announces "attempt 2 of 3";
    // attempt 3 of 3 gives up.
    if (!r.complete && r.attempts > 0) {
        if (r.attempt < r.attempts) {
            line += "; trying again (attempt " + std::to_string(r.attempt + 1) + " of " +
                    std::to_string(r.attempts) + ")";
        } else {
            line += "; giving up after " + std::to_string(r.attempts) +
                    (r.attempts == 1 ? " attempt" : " attempts");
        }
    }
    return line;
}

int levels_complete(const host::Prefs& prefs) {
    const int unlocked = std::clamp(prefs.get_int(prefs_keys::unlocking_no_pref), 0, kLevelCount);
    // The unlocked number stops at kLevelCount, so it cannot show the last level as done; Level
    // and LevelEnd must confirm that.
    if (unlocked == kLevelCount && prefs.get_int(prefs_keys::Level) == kLevelCount &&
        prefs.get_string(prefs_keys::LevelEnd) == prefs_values::complete) {
        return kLevelCount;
    }
    // The highest unlocked level is still to be played: 4 unlocked means 3 complete, and 0 stays
    // 0.
    return std::max(unlocked - 1, 0);
}

std::string summary_line(int complete) {
    return std::to_string(complete) + " of " + std::to_string(kLevelCount) + " levels complete";
}

std::string summary_line(int saved, int completed) {
    // `completed` includes the saved levels: saved 3 and completed 5 reports 2 more.
    if (completed <= saved) return summary_line(saved);
    return summary_line(saved) + " (saved); " + std::to_string(completed - saved) +
           " more completed but not saved";
}

}  // namespace app
