#pragma once
// Pictures of the species drawn from their own models: a side view of every figure that names
// an icon, drawn once into a texture of its own and shown wherever the screens show that icon
// (the briefing's target, the quest panel's rows, the result screen). Needs a current GL
// context for its whole life.

#include <string>
#include <unordered_map>

namespace host {
class World;
}

namespace window {

class Renderer;

class SpeciesPictures {
public:
    SpeciesPictures() = default;
    SpeciesPictures(const SpeciesPictures&) = delete;
    SpeciesPictures& operator=(const SpeciesPictures&) = delete;
    ~SpeciesPictures();

    // Draws the pictures of the figures of the world's scene, inactive ones too, that are not
    // drawn yet; once per scene, so a steady frame does nothing here. Leaves the framebuffer and
    // viewport as it found them.
    void prepare(host::World& world, Renderer& renderer);
    // The texture showing the icon's species (rows bottom first), or 0 when no figure names it.
    unsigned texture(const std::string& icon) const;

    static constexpr int kWidth = 160, kHeight = 112;

private:
    struct Target {
        unsigned framebuffer = 0, colour = 0, depth = 0;
    };
    std::unordered_map<std::string, Target> pictures_;
    const void* scene_ = nullptr;
};

// The pictures the screens show, or null; set by the frame renderer that owns them.
const SpeciesPictures* shown_species_pictures();
void show_species_pictures(const SpeciesPictures* pictures);

}  // namespace window
