/*
 * Loads, saves and clamps the player's settings by walking one table of accessors, so the three
 * operations cannot disagree about a key, a limit or a storage type. Every value passes through a
 * float on its way: read from the struct or the store, clamped, then put back. Loading depends on
 * a marker that saving sets, and neither function writes the store out itself.
 */
#include "window/settings/settings.h"

#include <algorithm>

#include "game/prefs_keys.h"
#include "host/core/text.h"
#include "host/store/prefs.h"

namespace frontend {
namespace {

namespace keys = frontend_keys;

// How each setting sits in the struct, in the store and within its limits: one table for
// loading, saving and clamping.
struct Entry {
    SettingRange range;
    // Chooses between the store's int and float calls; loading and saving must use the same kind
    // for a key.
    bool stored_as_int;
    float (*get)(const Settings&);
    void (*set)(Settings&, float);
};

// A field added to Settings needs a row here, or it is neither loaded, saved nor clamped. Row
// order is also the order of the reports and of setting_ranges().
const Entry kEntries[] = {
    {{keys::volume, 0.f, 1.f},
     false,
     [](const Settings& s) { return s.volume; },
     [](Settings& s, float v) { s.volume = v; }},
    {{keys::mouse_sensitivity, 0.1f, 5.f},
     false,
     [](const Settings& s) { return s.mouse_sensitivity; },
     [](Settings& s, float v) { s.mouse_sensitivity = v; }},
    {{keys::invert_look, 0.f, 1.f},
     true,
     [](const Settings& s) { return s.invert_look ? 1.f : 0.f; },
     [](Settings& s, float v) { s.invert_look = v != 0; }},
    {{keys::fullscreen, 0.f, 1.f},
     true,
     [](const Settings& s) { return s.fullscreen ? 1.f : 0.f; },
     [](Settings& s, float v) { s.fullscreen = v != 0; }},
    {{keys::window_width, 640.f, 7680.f},
     true,
     [](const Settings& s) { return static_cast<float>(s.window_width); },
     [](Settings& s, float v) { s.window_width = static_cast<int>(v); }},
    {{keys::window_height, 360.f, 4320.f},
     true,
     [](const Settings& s) { return static_cast<float>(s.window_height); },
     [](Settings& s, float v) { s.window_height = static_cast<int>(v); }},
};

// Clamps one raw value; a sentence when it had to.
float clamp_one(const Entry& e, float raw, std::vector<std::string>* reports) {
    // A NaN compares false everywhere: it takes the lower limit.
    const float fixed = raw == raw ? std::clamp(raw, e.range.min, e.range.max) : e.range.min;
    // A NaN differs from everything, itself included, so it is reported too.
    if (fixed != raw && reports) {
        reports->push_back("the setting " + std::string(e.range.key) + " was " + host::text(raw) +
                           ", outside " + host::text(e.range.min) + " to " +
                           host::text(e.range.max) + "; it is now " + host::text(fixed));
    }
    return fixed;
}

}  // namespace

const std::vector<SettingRange>& setting_ranges() {
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const std::vector<SettingRange> ranges = [] {
        std::vector<SettingRange> out;
        for (const Entry& e : kEntries) out.push_back(e.range);
        return out;
    }();
    return ranges;
}

Settings clamped(Settings settings, std::vector<std::string>* reports) {
    for (const Entry& e : kEntries) e.set(settings, clamp_one(e, e.get(settings), reports));
    return settings;
}

Settings load_settings(host::Prefs& prefs, std::vector<std::string>* reports) {
    Settings settings;
    // Without the marker the defaults are returned as they are, and nothing is clamped, reported
    // or written.
    if (prefs.get_int(keys::settings) != 1) return settings;
    for (const Entry& e : kEntries) {
        const float raw = e.stored_as_int ? static_cast<float>(prefs.get_int(e.range.key))
                                          : prefs.get_float(e.range.key);
        const float fixed = clamp_one(e, raw, reports);
        e.set(settings, fixed);
        // Only a changed value is written back: a stored width of 100 becomes 640 and is stored as
        // 640, while 1280 is left alone. A NaN never equals itself, so it is replaced as well.
        if (fixed == raw) continue;
        if (e.stored_as_int)
            prefs.set_int(e.range.key, static_cast<int>(fixed));
        else
            prefs.set_float(e.range.key, fixed);
    }
    return settings;
}

void save_settings(host::Prefs& prefs, const Settings& settings) {
    // Clamps a copy without reports; the caller's settings keep their values even where the stored
    // ones differ.
    const Settings s = clamped(settings);
    for (const Entry& e : kEntries) {
        if (e.stored_as_int)
            prefs.set_int(e.range.key, static_cast<int>(e.get(s)));
        else
            prefs.set_float(e.range.key, e.get(s));
    }
    prefs.set_int(keys::settings, 1);
}

}  // namespace frontend
