#pragma once
// The player's settings (volume, mouse sensitivity, inverted look, full screen, window size),
// kept in the same store as the progress under the front end's own keys (frontend_keys in
// game/prefs_keys.h), so one file holds everything a player has and the game never sees them.
//
// Reading never trusts the store: a value outside its range (a hand edit with `hunt prefs
// set`, an older build) is clamped, reported in one sentence, and written back clamped, so it
// is reported once and not at every start. A store that never saved settings reads the
// defaults.

#include <string>
#include <string_view>
#include <vector>

namespace host {
class Prefs;
}

namespace frontend {

struct Settings {
    float volume = 0.8f;            // 0..1
    float mouse_sensitivity = 1.f;  // 0.1..5, a factor on the standard look speed
    bool invert_look = false;
    bool fullscreen = false;
    int window_width = 1280;  // pixels, 640..7680
    int window_height = 720;  // pixels, 360..4320
    bool operator==(const Settings&) const = default;
};

// One setting's key and limits, for the settings panel and the checks.
struct SettingRange {
    std::string_view key;
    float min;
    float max;
};
const std::vector<SettingRange>& setting_ranges();

// Every value brought into its range, with a sentence for each that was not.
Settings clamped(Settings settings, std::vector<std::string>* reports = nullptr);

// Reads the settings; each clamped value adds a sentence to `reports` and is written back.
Settings load_settings(host::Prefs& prefs, std::vector<std::string>* reports = nullptr);
// Writes every setting (clamped) and marks the settings saved; the caller saves the store.
void save_settings(host::Prefs& prefs, const Settings& settings);

}  // namespace frontend
