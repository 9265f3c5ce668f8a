#pragma once
// Every clip the game plays, made by synthesis: the game ships no sound files, only clip names
// (and lengths in the scenes' asset tables). A clip's kind comes from its name (a roar, a
// call, a death cry, a shot, a click, the typing, the engine, an ambience, a scream ...) and
// gives its recipe; the name itself shifts the pitch and colour within the kind, so every
// species and every weapon sounds its own. Envelopes are soft, highs are filtered and peaks
// stay at half of full scale: distinct, and not unpleasant.

#include <string_view>
#include <vector>

namespace frontend {

inline constexpr int kSampleRate = 44100;

struct Clip {
    std::vector<float> samples;  // mono, -1..1, kSampleRate per second
    bool loop = false;           // made to repeat seamlessly (engine, ambiences, music)
};

// The clip for `name`, `seconds` long (the scene's length; 1 s when not given).
Clip synthesize(std::string_view name, float seconds = 0);
// The sound of a shot of the weapon named (an item or first-person object name: "M4",
// "Pickup_Sniper"), by its row of the weapon table.
Clip synthesize_shot(std::string_view weapon);
// An animal's call now and then, by its species' name ("Zebra", "Lion"); `alarmed` is the
// wounded, fleeing or charging animal's: higher, harsher, shorter.
Clip synthesize_call(std::string_view species, bool alarmed);

// Which recipe a name takes, for tests and the journal: "roar", "call", "death", "shot",
// "click", "typing", "coin", "engine", "ambience", "scream", "music", "thud", "splash",
// "rattle", "hiss", "tone".
std::string_view recipe_of(std::string_view name);

}  // namespace frontend
