#pragma once
// The screens drawn over the 3D view with Dear ImGui's draw lists: every active screen canvas
// (and every dialogue object holding widgets) from its widgets' rectangles, world-space canvases
// (the animals' health bars) over their objects, and the minimap in its frame.
//
// Input is not read here: whoever runs the frame says where the pointer is and whether it is
// down (ScreenPointer), so a button under a held pointer shows pressed.

#include <string>

#include "host/core/math.h"
#include "window/screens/fonts.h"

namespace host {
class World;
}

namespace window {

class SceneView;

struct ScreenPointer {
    host::Vec2 position{-1, -1};  // pixels, top left origin; negative: no pointer
    bool down = false;
};

// Draws into the current ImGui frame's background list, for a `width` x `height` window.
void draw_screens(host::World& world, const SceneView& view, const Fonts& fonts, float width,
                  float height, const ScreenPointer& pointer);

// What a sprite name shows: a colour, and an icon drawn in it.
enum class Icon { none, lock, arrow_down, paw, frame, person, gun, binoculars, letter, weapon };
struct SpriteLook {
    host::Color color;
    Icon icon = Icon::none;
};
SpriteLook sprite_look(const std::string& sprite);

}  // namespace window
