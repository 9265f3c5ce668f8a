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
class GameObject;
class World;
}  // namespace host

namespace window {

class SceneView;

struct ScreenPointer {
    host::Vec2 position{-1, -1};  // pixels, top left origin; negative: no pointer
    bool down = false;
};

// Draws into the current ImGui frame's background list, for a `width` x `height` window.
void draw_screens(host::World& world, const SceneView& view, const Fonts& fonts, float width,
                  float height, const ScreenPointer& pointer);

// The game's on-screen thumb controls (the sticks, fire, zoom, jump, the pedals ...): a person
// at a desktop plays with keys and the mouse, and sees them only once a finger touches the
// screen or T asks for them. Shown unless the person's controls say otherwise.
void show_touch_controls(bool shown);
bool touch_controls_shown();
// Whether the object is one of those controls, or drawn on one.
bool is_touch_control(const host::GameObject& object);

// What a sprite name shows: a colour, and an icon drawn in it.
enum class Icon { none, lock, arrow_down, paw, frame, person, gun, binoculars, letter, weapon };
struct SpriteLook {
    host::Color color;
    Icon icon = Icon::none;
};
SpriteLook sprite_look(const std::string& sprite);

}  // namespace window
