#pragma once
// Assets are referenced by name; an empty name is "no asset". Drawing is not
// this program's business, so a sprite or a material is only its name, and a
// sound clip its name (its length comes from the scene's clip table).

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace host {

template <class Tag>
struct AssetName {
    std::string name;
    AssetName() = default;
    AssetName(std::string n) : name(std::move(n)) {}
    AssetName(const char* n) : name(n) {}
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AssetName&, const AssetName&) = default;
};

using SoundClip = AssetName<struct SoundClipTag>;
using Sprite = AssetName<struct SpriteTag>;
using Material = AssetName<struct MaterialTag>;

// The assets a scene file declares. Clip lengths matter to the game (a clip
// counts as playing for its length); sprites and materials are only names.
struct SceneAssets {
    std::map<std::string, float, std::less<>> clip_lengths;  // seconds, > 0

    bool has_clip(std::string_view name) const { return clip_lengths.count(name) != 0; }
    // The clip's length in seconds; 0 for a clip the scene does not declare.
    float clip_length(std::string_view name) const {
        auto it = clip_lengths.find(name);
        return it == clip_lengths.end() ? 0.f : it->second;
    }
};

}  // namespace host
