#include "window/sound/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/weapon_table.h"

namespace frontend {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPeak = 0.5f;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A stable number from the name, to colour each sound of a kind its own way.
std::uint32_t name_hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}
float spread(std::uint32_t h, int shift) { return static_cast<float>((h >> shift) & 0xff) / 255.f; }

// Deterministic noise.
struct Noise {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.f - 1.f;
    }
};

// One pole low-pass, so noise and saws are not harsh.
struct LowPass {
    float k, y = 0;
    explicit LowPass(float cutoff) : k(1 - std::exp(-2 * kPi * cutoff / kSampleRate)) {}
    float operator()(float x) { return y += k * (x - y); }
};

// A recipe: a voiced tone gliding from `f0` to `f1` with vibrato, some noise, a soft envelope,
// all through a low-pass; `pulses` splits it into that many bursts (calls, laughs, typing).
struct Recipe {
    std::string_view kind;
    float f0, f1;   // Hz at the start and at the end
    float saw;      // 0: sine, 1: sawtooth
    float noise;    // 0..1 share of noise
    float attack;   // seconds
    float release;  // share of the length the end fades over, 0..1
    float vibrato;  // Hz of pitch wobble (depth 3 %)
    float cutoff;   // Hz
    int pulses;     // 1: one sound
    bool loop;
};

// Name fragments in order: the first that appears in the (lower-cased) name decides.
const std::pair<std::string_view, Recipe> kRecipes[] = {
    {"death", {"death", 420, 140, 0.6f, 0.15f, 0.02f, 0.6f, 6, 2200, 1, false}},
    {"scream", {"scream", 700, 380, 0.5f, 0.1f, 0.03f, 0.5f, 7, 3000, 1, false}},
    {"roar", {"roar", 110, 80, 0.9f, 0.35f, 0.08f, 0.5f, 5, 1200, 1, false}},
    {"trumpet", {"call", 380, 520, 0.8f, 0.1f, 0.05f, 0.4f, 5, 2600, 1, false}},
    {"laugh", {"call", 520, 460, 0.5f, 0.2f, 0.01f, 0.3f, 0, 2400, 6, false}},
    {"cough", {"call", 180, 150, 0.4f, 0.5f, 0.01f, 0.5f, 0, 1500, 3, false}},
    {"grunt", {"call", 95, 85, 0.8f, 0.3f, 0.02f, 0.5f, 3, 900, 2, false}},
    {"hiss", {"hiss", 0, 0, 0, 1, 0.05f, 0.5f, 0, 5000, 1, false}},
    {"shriek", {"call", 900, 1300, 0.5f, 0.1f, 0.02f, 0.5f, 9, 3500, 1, false}},
    {"call", {"call", 300, 420, 0.5f, 0.1f, 0.04f, 0.4f, 5, 2400, 2, false}},
    {"cry", {"call", 600, 480, 0.3f, 0.05f, 0.03f, 0.5f, 5, 2800, 2, false}},
    {"typing", {"typing", 2200, 2200, 0.2f, 0.6f, 0.001f, 0.9f, 0, 5000, 10, false}},
    {"click", {"click", 1800, 1200, 0.2f, 0.3f, 0.001f, 0.9f, 0, 5000, 1, false}},
    {"coin", {"coin", 1320, 1760, 0, 0, 0.002f, 0.7f, 0, 6000, 2, false}},
    {"engine", {"engine", 62, 62, 0.9f, 0.12f, 0, 0, 0, 1400, 1, true}},
    {"carstart", {"engine", 40, 70, 0.9f, 0.25f, 0.05f, 0.3f, 0, 700, 1, false}},
    {"ambience", {"ambience", 0, 0, 0, 1, 0, 0, 0, 700, 1, true}},
    {"music", {"music", 262, 262, 0.1f, 0, 0, 0, 0, 2000, 1, true}},
    {"thud", {"thud", 70, 40, 0.2f, 0.3f, 0.003f, 0.8f, 0, 400, 1, false}},
    {"hit", {"thud", 160, 90, 0.3f, 0.4f, 0.002f, 0.8f, 0, 900, 1, false}},
    {"splash", {"splash", 0, 0, 0, 1, 0.01f, 0.8f, 0, 2500, 1, false}},
    {"rattle", {"rattle", 500, 500, 0.3f, 0.8f, 0.001f, 0.6f, 0, 3000, 8, false}},
};
const Recipe kTone = {"tone", 440, 440, 0.1f, 0, 0.02f, 0.5f, 0, 2000, 1, false};
const Recipe kShot = {"shot", 150, 60, 0.3f, 0.85f, 0.001f, 0.95f, 0, 2500, 1, false};

const Recipe& recipe_for(std::string_view name) {
    const std::string l = lower(name);
    for (const auto& [fragment, recipe] : kRecipes) {
        if (l.find(fragment) != std::string::npos) return recipe;
    }
    return kTone;
}

// The music: a slow, quiet arpeggio in C major, its length rounded to whole notes so it loops.
void add_music(std::vector<float>& out) {
    static constexpr std::array<float, 8> notes = {262, 330, 392, 523, 392, 330, 294, 349};
    const std::size_t note_len = kSampleRate / 2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t n = (i / note_len) % notes.size();
        const float t = static_cast<float>(i % note_len) / kSampleRate;
        const float env = std::min(t / 0.02f, 1.f) * std::exp(-3 * t);
        const float phase = 2 * kPi * notes[n] * static_cast<float>(i) / kSampleRate;
        out[i] = 0.6f * env * (std::sin(phase) + 0.3f * std::sin(2 * phase));
    }
}

Clip render(const Recipe& base, std::string_view name, float seconds) {
    const std::uint32_t h = name_hash(name);
    Recipe r = base;
    // Each name its own: up to a fifth up or down, and a touch more or less noise.
    const float shift = std::pow(2.f, (spread(h, 0) - 0.5f) * 1.2f);
    r.f0 *= shift;
    r.f1 *= shift;
    r.noise = std::clamp(r.noise + (spread(h, 8) - 0.5f) * 0.2f, 0.f, 1.f);
    if (seconds <= 0) seconds = 1;
    seconds = std::clamp(seconds, 0.05f, r.loop ? 8.f : 4.f);
    Clip clip;
    clip.loop = r.loop;
    clip.samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 0.f);
    std::vector<float>& out = clip.samples;
    if (r.kind == "music") {
        add_music(out);
    } else {
        Noise noise{h | 1};
        LowPass filter(r.cutoff);
        const float n = static_cast<float>(out.size());
        float phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float u = static_cast<float>(i) / n;  // 0..1 along the clip
            float f = r.f0 + (r.f1 - r.f0) * u;
            f *= 1 + 0.03f * std::sin(2 * kPi * r.vibrato * t);
            if (r.loop) {
                // Whole cycles over the clip, so the loop has no seam.
                f = std::round(f * seconds) / seconds;
            }
            phase += f / kSampleRate;
            phase -= std::floor(phase);
            const float sine = std::sin(2 * kPi * phase);
            const float saw = 2 * phase - 1;
            float voice = (1 - r.saw) * sine + r.saw * saw;
            if (r.kind == "engine") {
                // Its rumble, and the growl of the cylinders that small speakers can play.
                voice += 0.5f * std::sin(4 * kPi * phase) + 0.35f * std::sin(6 * kPi * phase) +
                         0.25f * std::sin(8 * kPi * phase);
                voice *= 0.75f + 0.25f * std::sin(2 * kPi * std::fmod(phase * 0.25f, 1.f));
            }
            float x = (1 - r.noise) * voice + r.noise * noise.next();
            // Envelope: attack, hold, release; pulses cut it into bursts.
            float env = r.attack > 0 ? std::min(t / r.attack, 1.f) : 1.f;
            if (r.release > 0) env *= std::clamp((1 - u) / r.release, 0.f, 1.f);
            if (r.pulses > 1) {
                const float p = std::fmod(u * static_cast<float>(r.pulses), 1.f);
                env *= std::min(p / 0.05f, 1.f) * std::exp(-6 * p);
            }
            if (r.kind == "ambience") {
                // A slow swell, whole cycles over the loop.
                env *= 0.6f + 0.4f * std::sin(2 * kPi * std::round(seconds / 4) * u);
            }
            out[i] = filter(x) * env;
        }
    }
    // Peaks at kPeak, whatever the recipe.
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
        for (float& s : out) s *= kPeak / peak;
    }
    return clip;
}

// Each species' own voice, by a fragment of its name; the rest call.
const std::pair<std::string_view, Recipe> kVoices[] = {
    {"lioness", {"roar", 150, 100, 0.85f, 0.3f, 0.06f, 0.5f, 5, 1500, 1, false}},
    {"lion", {"roar", 105, 75, 0.9f, 0.35f, 0.08f, 0.5f, 4, 1200, 1, false}},
    {"tiger", {"roar", 120, 85, 0.9f, 0.35f, 0.06f, 0.5f, 5, 1300, 1, false}},
    {"bear", {"roar", 95, 70, 0.9f, 0.4f, 0.08f, 0.5f, 3, 1000, 1, false}},
    {"jaguar", {"roar", 140, 110, 0.8f, 0.4f, 0.02f, 0.5f, 0, 1400, 3, false}},
    {"leopard", {"roar", 140, 110, 0.8f, 0.4f, 0.02f, 0.5f, 0, 1400, 3, false}},
    {"gorilla", {"call", 110, 90, 0.7f, 0.3f, 0.01f, 0.4f, 0, 900, 5, false}},
    {"cheetah", {"call", 380, 320, 0.4f, 0.3f, 0.01f, 0.5f, 0, 2200, 3, false}},
    {"hyena", {"call", 520, 460, 0.5f, 0.2f, 0.01f, 0.3f, 0, 2400, 6, false}},
    {"zebra", {"call", 520, 380, 0.6f, 0.25f, 0.01f, 0.3f, 8, 2600, 4, false}},
    {"giraffe", {"call", 75, 68, 0.5f, 0.1f, 0.2f, 0.4f, 2, 700, 1, false}},
    {"stag", {"call", 230, 160, 0.8f, 0.2f, 0.08f, 0.4f, 3, 1800, 1, false}},
    {"deer", {"call", 700, 520, 0.3f, 0.05f, 0.02f, 0.5f, 5, 2800, 2, false}},
    {"gazelle", {"call", 820, 640, 0.3f, 0.1f, 0.01f, 0.5f, 6, 3000, 3, false}},
    {"elephant", {"call", 380, 540, 0.8f, 0.1f, 0.05f, 0.4f, 5, 2600, 1, false}},
    {"buffalo", {"call", 90, 80, 0.8f, 0.3f, 0.02f, 0.5f, 3, 900, 2, false}},
    {"hippo", {"call", 80, 65, 0.8f, 0.3f, 0.02f, 0.5f, 3, 800, 3, false}},
    {"croco", {"hiss", 0, 0, 0, 1, 0.05f, 0.5f, 0, 4000, 1, false}},
    {"shark", {"call", 60, 50, 0.2f, 0.6f, 0.1f, 0.5f, 1, 500, 1, false}},
    {"whale", {"call", 300, 600, 0.1f, 0.05f, 0.2f, 0.4f, 2, 2000, 1, false}},
    {"dino", {"call", 900, 1300, 0.5f, 0.1f, 0.02f, 0.5f, 9, 3500, 1, false}},
};
const Recipe kCall = {"call", 300, 420, 0.5f, 0.1f, 0.04f, 0.4f, 5, 2400, 2, false};

}  // namespace

std::string_view recipe_of(std::string_view name) { return recipe_for(name).kind; }

Clip synthesize(std::string_view name, float seconds) {
    return render(recipe_for(name), name, seconds);
}

Clip synthesize_shot(std::string_view weapon) {
    Recipe r = kShot;
    // A bow twangs, a blade swishes; guns crack, the heavy ones deeper and longer. A name
    // the weapon table does not know cracks like a gun.
    const game::WeaponRow* row = game::weapon_named(weapon);
    float seconds = 0.35f;
    switch (row ? row->sound : game::ShotSound::gun) {
        case game::ShotSound::bow:
            r = {"shot", 220, 180, 0.6f, 0.2f, 0.001f, 0.9f, 0, 1800, 1, false};
            seconds = 0.25f;
            break;
        case game::ShotSound::blade:
            r = {"shot", 0, 0, 0, 1, 0.03f, 0.7f, 0, 3500, 1, false};
            seconds = 0.2f;
            break;
        case game::ShotSound::heavy:
            seconds = 0.6f;
            r.cutoff = 1800;
            break;
        case game::ShotSound::gun:
            break;
    }
    return render(r, weapon, seconds);
}

Clip synthesize_call(std::string_view species, bool alarmed) {
    const std::string l = lower(species);
    Recipe r = kCall;
    for (const auto& [fragment, recipe] : kVoices) {
        if (l.find(fragment) != std::string::npos) {
            r = recipe;
            break;
        }
    }
    float seconds = 1.4f;
    if (alarmed) {
        // Higher, harsher and quicker: the herd hears it at once.
        r.f0 *= 1.3f;
        r.f1 *= 1.2f;
        r.noise = std::min(r.noise + 0.15f, 1.f);
        r.pulses = r.pulses > 1 ? r.pulses + 1 : 1;
        r.cutoff *= 1.4f;
        seconds = 1.f;
    }
    return render(r, std::string(alarmed ? "alarm " : "call ") + std::string(species), seconds);
}

}  // namespace frontend
