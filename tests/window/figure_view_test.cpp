// The species as a player sees them, drawn offscreen from their models: every pair differs in
// silhouette, and the swimmers swim level, longer than they are tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "shared_shooter.h"
#include "window/app/gallery.h"
#include "window/render/scene_view.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kMaskWidth = 48, kMaskHeight = 32;

struct Silhouette {
    int width = 0, height = 0;  // the shape's box in the picture, pixels
    std::vector<bool> mask;     // the box squeezed to kMaskWidth x kMaskHeight
};

// What of the picture is not the sky (its top left corner shows the sky alone).
Silhouette silhouette(const window::Picture& p) {
    const unsigned char* sky = p.at(0, 0);
    const auto shape = [&](int x, int y) {
        const unsigned char* c = p.at(x, y);
        return std::abs(c[0] - sky[0]) + std::abs(c[1] - sky[1]) + std::abs(c[2] - sky[2]) > 24;
    };
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (!shape(x, y)) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    Silhouette s;
    if (x1 < 0) return s;
    s.width = x1 - x0 + 1;
    s.height = y1 - y0 + 1;
    s.mask.resize(kMaskWidth * kMaskHeight);
    for (int my = 0; my < kMaskHeight; ++my) {
        for (int mx = 0; mx < kMaskWidth; ++mx) {
            s.mask[my * kMaskWidth + mx] = shape(x0 + (mx * s.width + s.width / 2) / kMaskWidth,
                                                 y0 + (my * s.height + s.height / 2) / kMaskHeight);
        }
    }
    return s;
}

// Share of the pixels where one shape is and the other is not, of those either covers.
float difference(const Silhouette& a, const Silhouette& b) {
    int either = 0, one = 0;
    for (std::size_t i = 0; i < a.mask.size(); ++i) {
        either += a.mask[i] || b.mask[i];
        one += a.mask[i] != b.mask[i];
    }
    return either ? static_cast<float>(one) / static_cast<float>(either) : 0;
}

const std::map<std::string, Silhouette>& silhouettes() {
    static const std::map<std::string, Silhouette> all = [] {
        std::map<std::string, Silhouette> out;
        for (const window::GalleryEntry& entry : window::gallery_entries(HUNT_SOURCE_SCENES)) {
            window::ModelShot shot;
            shot.width = kWidth;
            shot.height = kHeight;
            shot.label = false;
            shot.ground = false;
            std::string error;
            const window::Picture p = window::draw_model(test_support::shared_shooter(),
                                                         HUNT_SOURCE_SCENES, entry, shot, error);
            EXPECT_FALSE(p.rgba.empty()) << entry.prefab << ": " << error;
            if (!p.rgba.empty()) out[entry.species] = silhouette(p);
        }
        return out;
    }();
    return all;
}

TEST(SpeciesLooks, EveryPairOfSpeciesDiffersInSilhouette) {
    const auto& all = silhouettes();
    ASSERT_GE(all.size(), 15u);
    for (auto a = all.begin(); a != all.end(); ++a) {
        ASSERT_GT(a->second.width, 20) << a->first << " shows";
        for (auto b = std::next(a); b != all.end(); ++b) {
            // Drawn at the same size, two shapes share their box: the shape within must differ.
            EXPECT_GT(difference(a->second, b->second), 0.15f) << a->first << " and " << b->first;
        }
    }
}

TEST(SpeciesLooks, TheSwimmersAreLongerThanTallFromTheSide) {
    const auto& all = silhouettes();
    for (const char* name : {"shark", "killer whale"}) {
        ASSERT_TRUE(all.count(name)) << name;
        const Silhouette& s = all.at(name);
        EXPECT_GT(s.width, s.height * 3 / 2) << name << " " << s.width << "x" << s.height;
    }
}

}  // namespace

#include <epoxy/gl.h>

#include "app/session/game_session.h"
#include "host/core/world.h"
#include "window/render/renderer.h"
#include "window/render/species_pictures.h"

namespace {

TEST(SpeciesLooks, AQuestIconShowsItsSpeciesDrawnFromItsModel) {
    test_support::shared_shooter();  // its context is current from here on
    auto world = app::fresh_world(HUNT_SOURCE_SCENES, 1);
    ASSERT_TRUE(world->load_scene_now("GamePlay")) << world->last_load_error();
    window::Renderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    window::SpeciesPictures pictures;
    pictures.prepare(*world, renderer);
    EXPECT_EQ(pictures.texture("gun_icon"), 0u) << "no figure names the gun's icon";
    std::vector<unsigned> seen;
    for (const char* icon : {"deer_icon", "zebra_icon", "elephant_icon", "shark_icon"}) {
        const unsigned texture = pictures.texture(icon);
        ASSERT_NE(texture, 0u) << icon;
        seen.push_back(texture);
        std::vector<unsigned char> rgba(window::SpeciesPictures::kWidth *
                                        window::SpeciesPictures::kHeight * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // The backdrop fills the corner; the animal covers a share of the rest (a slim gazelle 8%).
        int animal = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            animal += std::abs(rgba[i] - rgba[0]) + std::abs(rgba[i + 1] - rgba[1]) +
                          std::abs(rgba[i + 2] - rgba[2]) >
                      30;
        }
        EXPECT_GT(animal, static_cast<int>(rgba.size() / 4 / 20)) << icon;
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "a picture each";
}

}  // namespace
