#pragma once
// The species gallery: every figure model in the scenes' prefabs drawn from the side, near
// enough to fill its cell and at 50 m as a player at a 720-line screen would see it, each with
// its species' name, in one contact sheet. It is how a designer checks a new species.

#include <filesystem>
#include <string>
#include <vector>

#include "window/app/shooter.h"

namespace window {

struct GalleryEntry {
    std::string prefab;   // "ZebraModel"
    std::string species;  // the Figure's species, "zebra"
};

// Every prefab in `scenes`/prefabs whose root object carries a Figure, by file name.
std::vector<GalleryEntry> gallery_entries(const std::filesystem::path& scenes);

struct ModelShot {
    float distance = 0;  // metres from the side; 0: near enough to fill the picture
    int width = 320, height = 200;
    bool label = true;   // the species' name written under it
    bool ground = true;  // off: the model alone against the sky, for its silhouette
};
// One picture of a model prefab alone, from its right side.
Picture draw_model(Shooter& shooter, const std::filesystem::path& scenes, const GalleryEntry& entry,
                   const ModelShot& shot, std::string& error);

// The whole sheet: two species a row, each near and at 50 m.
Picture draw_gallery(Shooter& shooter, const std::filesystem::path& scenes, std::string& error);

}  // namespace window
