/*
 * Builds a throwaway one-model world for a prefab, aims a camera at it from the side and takes its
 * picture. The listing of Figure prefabs supplies the entries, and the sheet asks for two pictures
 * of each, near and far, and copies them into a grid. Within one picture the order matters: write
 * the scene folder, load it, step it, place the camera, then shoot. The shooter is shared by all
 * the pictures, so the label set on it is taken off again after each one.
 */
#include "window/app/gallery.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/session/game_session.h"
#include "app/session/scratch_folder.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/looks/figure.h"
#include "host/looks/figure_pose.h"
#include "host/ui/camera.h"

namespace window {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kCellWidth = 320, kCellHeight = 200;
constexpr float kFarMetres = 50;
// A 60 degree view on 720 lines: what a player's screen shows at 50 m.
constexpr float kPlayerFieldOfView = 60, kPlayerLines = 720;
constexpr float kPi = 3.14159265358979f;

// The scenes' prefabs beside a one-object scene of the model on a ground, with a camera.
fs::path stage(const fs::path& scenes, const std::string& prefab, bool ground,
               const fs::path& folder) {
    fs::create_directories(folder / "prefabs");
    for (const auto& entry : fs::directory_iterator(scenes / "prefabs")) {
        fs::copy_file(entry.path(), folder / "prefabs" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    Json scene = Json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Ground", "components": [{"type": "Look", "fields": {
            "shape": "plane", "size": [2000, 0, 2000], "color": [0.74, 0.66, 0.42, 1]}}]}]})");
    // Index 1 is the Ground in the array above, so that order must hold.
    if (!ground) scene["objects"].erase(1);
    // The camera placement finds the object by this name, whatever its prefab is called.
    scene["objects"].push_back({{"prefab", prefab}, {"name", "Model"}});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // world loads it.
    std::ofstream(folder / "Gallery.json") << scene.dump();
    return folder;
}

void place_camera(host::World& world, float distance, int width, int height) {
    host::GameObject* model = world.scene().find("Model");
    host::GameObject* eye = host::main_camera();
    // Without a model or a camera the scene is left as loaded, and the picture is still taken.
    if (!model || !eye) return;
    auto* camera = eye->get<host::Camera>();
    host::Vec3 low{-1, 0, -1}, high{1, 1, 1};
    if (const auto* figure = model->get<host::Figure>()) host::figure_bounds(*figure, low, high);
    // A swimmer's model sits round its object; lift it onto the ground to be seen whole.
    const float lift = std::max(0.f, -low.y);
    // The bounds move up with the model, so the framing below still fits: a low of -0.4 lifts both
    // by 0.4.
    model->transform().set_position(host::Vec3{0, lift, 0});
    low.y += lift;
    high.y += lift;
    const host::Vec3 centre = (low + high) * 0.5f;
    const host::Vec3 size = high - low;
    camera->far_clip = 2000;
    camera->near_clip = 0.1f;
    float d = distance;
    if (d <= 0) {
        // Near: the body fills most of the picture.
        camera->field_of_view = 30;
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const float half = std::tan(15 * kPi / 180);
        // The larger of the distances that fit height and length wins, and the body's thickness is
        // added to stay clear of its near side. With the default 2 x 1 x 2 box at 320x200, height
        // needs 2.31 and length 2.89, so d is about 4.89.
        d = std::max(size.y * 0.62f / half, size.z * 0.62f / (half * aspect)) + size.x;
    } else {
        // Far: the pixels a player's screen gives a thing at that distance.
        const float half = std::tan(kPlayerFieldOfView * 0.5f * kPi / 180) *
                           static_cast<float>(height) / kPlayerLines;
        // At 200 lines half is 0.577 * 200 / 720 = 0.160, an angle of about 18.2 degrees.
        camera->field_of_view = 2 * std::atan(half) * 180 / kPi;
    }
    // Near: a little above the middle; far: a standing hunter's eye.
    const float eye_height = distance <= 0 ? centre.y + size.y * 0.1f : std::max(centre.y, 1.6f);
    eye->transform().set_position(host::Vec3{d, eye_height, centre.z});
    eye->transform().look_at(host::Vec3{0, centre.y, centre.z});
}

}  // namespace

std::vector<GalleryEntry> gallery_entries(const fs::path& scenes) {
    std::vector<GalleryEntry> out;
    if (!fs::is_directory(scenes / "prefabs")) return out;
    for (const auto& entry : fs::directory_iterator(scenes / "prefabs")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions off, broken JSON comes back as a discarded value, which the next line
        // skips.
        const Json prefab = Json::parse(in, nullptr, false);
        if (!prefab.is_object() || !prefab.contains("components")) continue;
        for (const Json& c : prefab["components"]) {
            if (c.value("type", "") != "Figure") continue;
            std::string species = entry.path().stem().string();
            // A Figure that names no species keeps the file's stem.
            if (c.contains("fields")) species = c["fields"].value("species", species);
            out.push_back({entry.path().stem().string(), species});
        }
    }
    // Directory order is unspecified; sorting keeps each species in the same cell from run to run.
    std::sort(out.begin(), out.end(),
              [](const GalleryEntry& a, const GalleryEntry& b) { return a.prefab < b.prefab; });
    return out;
}

Picture draw_model(Shooter& shooter, const fs::path& scenes, const GalleryEntry& entry,
                   const ModelShot& shot, std::string& error) {
    const float distance = shot.distance;
    const int width = shot.width, height = shot.height;
    const bool label = shot.label;
    // Declared before the world, so it is destroyed after it.
    app::ScratchFolder scratch("hunt-gallery");
    const fs::path folder = stage(scenes, entry.prefab, shot.ground, scratch.path());
    std::unique_ptr<host::World> world = app::fresh_world(folder, 1);
    if (!world->load_scene_now("Gallery")) {
        error = world->last_load_error();
        return {};
    }
    world->step_frames(2);
    // Placed after the last step, so no frame run here can move the camera or the model before the
    // picture.
    place_camera(*world, distance, width, height);
    const std::string text =
        distance > 0 ? entry.species + " at " + std::to_string(static_cast<int>(distance)) + " m"
                     : entry.species;
    shooter.set_overlay([&](host::World&, float, float h) {
        if (!label) return;
        ImGui::GetForegroundDrawList()->AddText(ImVec2(8, h - 24), IM_COL32(20, 18, 14, 255),
                                                text.c_str());
    });
    Picture picture = shooter.shoot(*world, width, height, error);
    // The overlay refers to locals of this call, so it must go before they do.
    shooter.set_overlay({});
    return picture;
}

Picture draw_gallery(Shooter& shooter, const fs::path& scenes, std::string& error) {
    const std::vector<GalleryEntry> entries = gallery_entries(scenes);
    if (entries.empty()) {
        error = "no prefab in " + (scenes / "prefabs").string() + " carries a Figure";
        return {};
    }
    constexpr int kPerRow = 2;
    Picture sheet;
    sheet.width = kCellWidth * 2 * kPerRow;
    // Rounds up: five entries take three rows.
    const int rows = (static_cast<int>(entries.size()) + kPerRow - 1) / kPerRow;
    sheet.height = kCellHeight * rows;
    // Light grey shows where an odd count leaves the last row half empty.
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 235);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (int far = 0; far < 2; ++far) {
            ModelShot shot;
            shot.distance = far ? kFarMetres : 0;
            shot.width = kCellWidth;
            shot.height = kCellHeight;
            const Picture cell = draw_model(shooter, scenes, entries[i], shot, error);
            if (cell.rgba.empty()) return {};
            // Each species takes two neighbouring cells, near then far: entry 3's far picture
            // starts at x 960, y 200.
            const int x0 = (static_cast<int>(i) % kPerRow * 2 + far) * kCellWidth;
            const int y0 = static_cast<int>(i) / kPerRow * kCellHeight;
            for (int y = 0; y < kCellHeight; ++y) {
                // Copied row by row, because a sheet row is four cells wide.
                std::copy_n(cell.at(0, y), kCellWidth * 4,
                            &sheet.rgba[(static_cast<std::size_t>(y0 + y) * sheet.width + x0) * 4]);
            }
        }
    }
    return sheet;
}

}  // namespace window
