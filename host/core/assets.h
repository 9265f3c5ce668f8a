#pragma once
// Assets are referenced by name; an empty name is "no asset". Drawing is not
// this program's business, so a sprite or a material is only its name, and a
// sound clip its name (its length comes from the scene's clip table).

#include <string>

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

}  // namespace host
