#include "window/screens/screens.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "game/species_catalogue.h"
#include "game/weapon_table.h"
#include "host/animation/animation.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/input/joystick.h"
#include "host/looks/look.h"
#include "host/ui/minimap.h"
#include "host/ui/minimap_marker.h"
#include "host/ui/ui.h"
#include "window/controls/aim_view.h"
#include "window/controls/scene_walk.h"
#include "window/render/scene_view.h"
#include "window/render/species_pictures.h"
#include "window/screens/hud.h"
#include "window/screens/hunt_summary.h"
#include "window/screens/layout.h"

namespace window {
namespace {

using host::Color;
using host::Vec2;

// The colour's own alpha is clamped to 0..1 before the extra alpha scales it, so an overbright
// alpha cannot cancel a fade. Red, green and blue pass unclamped, because ImGui's conversion
// saturates each channel; shade() may therefore go above 1.
ImU32 rgba(Color c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.f, 1.f) * alpha));
}
ImU32 rgba(float r, float g, float b, float a = 1) { return rgba(Color{r, g, b, a}); }
ImVec2 im(Vec2 v) { return {v.x, v.y}; }
// Alpha is left alone, so a shaded colour is as transparent as its source. A factor below 1
// darkens and one above 1 brightens.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The menu palette: warm savanna buttons on a dark glass panel.
constexpr Color kButton{0.96f, 0.58f, 0.13f, 1};
constexpr Color kButtonPressed{0.72f, 0.38f, 0.05f, 1};
constexpr Color kButtonDisabled{0.45f, 0.45f, 0.45f, 1};
// Shared by panel widgets and the box behind a dialogue. With an alpha of 0.82, whatever was drawn
// earlier still shows through faintly.
constexpr Color kPanel{0.08f, 0.12f, 0.10f, 0.82f};
constexpr Color kLabel{1, 1, 1, 1};

struct SpriteEntry {
    const char* name;
    SpriteLook look;
};
constexpr SpriteEntry kSprites[] = {
    {"lock", {{0.35f, 0.55f, 0.9f, 1}, Icon::lock}},
    {"target_arrow", {{0.95f, 0.18f, 0.12f, 1}, Icon::arrow_down}},
    {"guide_arrow", {{0.2f, 0.85f, 0.35f, 1}, Icon::arrow_down}},
    {"black", {{0, 0, 0, 1}, Icon::none}},
    {"pain", {{0.85f, 0.05f, 0.05f, 0.45f}, Icon::none}},
    {"briefing_frame", {{0.96f, 0.72f, 0.25f, 1}, Icon::binoculars}},
    {"result_frame", {{0.08f, 0.12f, 0.10f, 0.85f}, Icon::frame}},
    {"minimap_frame", {{0.1f, 0.1f, 0.1f, 0.9f}, Icon::frame}},
    {"character_icon", {{0.25f, 0.55f, 0.85f, 1}, Icon::person}},
    {"gun_icon", {{0.35f, 0.35f, 0.38f, 1}, Icon::gun}},
    {"binoculars", {{0.2f, 0.25f, 0.2f, 1}, Icon::binoculars}},
    {"paw_prints", {{0.55f, 0.38f, 0.2f, 1}, Icon::paw}},
    {"health_fill", {{0.2f, 0.8f, 0.3f, 1}, Icon::none}},
    {"map_player", {{0.2f, 0.6f, 1, 1}, Icon::none}},
    {"map_animal", {{0.95f, 0.2f, 0.15f, 1}, Icon::none}},
};

// Full-screen overlays show only while their clip plays (a fade, the red flash of a bite).
bool overlay_sprite(const std::string& sprite) { return sprite == "black" || sprite == "pain"; }

// Centres the text as one block, so a text taller than the rectangle spills out equally above and
// below. Wrapped lines start at the block's left edge and are not centred one by one.
void draw_text_centred(ImDrawList* list, ImFont* font, float size, Rect r, const std::string& text,
                       ImU32 colour, bool shadow) {
    // The same wrap width goes into the measurement and both draws; if they differed, the lines
    // would break elsewhere and the block would sit off centre.
    const float wrap = r.size().x;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    const ImVec2 at{r.centre().x - extent.x / 2, r.centre().y - extent.y / 2};
    if (shadow) {
        // The shadow goes in first, two pixels right and down, so that the text covers it.
        list->AddText(font, size, {at.x + 2, at.y + 2}, IM_COL32(0, 0, 0, 150), text.c_str(),
                      nullptr, wrap);
    }
    list->AddText(font, size, at, colour, text.c_str(), nullptr, wrap);
}

// A weapon drawn side on, muzzle or point to the right, from boxes in a frame two units wide
// and one high around the rectangle's centre: metal in `colour`, wood and grips brown.
void draw_weapon(ImDrawList* list, Rect r, Color colour, game::WeaponTile shape) {
    const Vec2 c = r.centre();
    const float u = std::min(r.size().x / 2, r.size().y);  // one unit, in pixels
    const ImU32 metal = rgba(colour);
    const ImU32 wood = rgba(0.45f, 0.27f, 0.12f);
    const ImU32 edge = rgba(0.85f, 0.87f, 0.9f);
    auto box = [&](float x0, float y0, float x1, float y1, ImU32 col) {
        list->AddRectFilled(im(c + Vec2{x0, y0} * u), im(c + Vec2{x1, y1} * u), col, u * 0.02f);
    };
    auto quad = [&](Vec2 a, Vec2 b, Vec2 d, Vec2 e, ImU32 col) {
        list->AddQuadFilled(im(c + a * u), im(c + b * u), im(c + d * u), im(c + e * u), col);
    };
    using game::WeaponTile;
    // The long guns share a receiver, a barrel and a stock.
    auto long_gun = [&](float barrel_end, ImU32 stock) {
        box(-0.95f, -0.1f, -0.45f, 0.06f, stock);
        quad({-0.95f, 0.06f}, {-0.6f, 0.06f}, {-0.5f, 0.2f}, {-0.95f, 0.24f}, stock);
        box(-0.45f, -0.14f, 0.15f, 0.04f, metal);
        box(0.15f, -0.1f, barrel_end, -0.04f, metal);
        quad({-0.3f, 0.04f}, {-0.18f, 0.04f}, {-0.24f, 0.26f}, {-0.36f, 0.26f}, metal);
    };
    if (shape == WeaponTile::knife) {
        quad({-0.15f, -0.08f}, {0.8f, -0.08f}, {0.95f, -0.02f}, {-0.15f, 0.06f}, edge);
        box(-0.2f, -0.14f, -0.14f, 0.12f, metal);
        box(-0.75f, -0.07f, -0.2f, 0.06f, wood);
    } else if (shape == WeaponTile::pistol) {
        box(-0.55f, -0.28f, 0.6f, -0.06f, metal);
        quad({-0.55f, -0.06f}, {-0.2f, -0.06f}, {-0.3f, 0.42f}, {-0.62f, 0.42f}, metal);
        list->AddCircle(im(c + Vec2{-0.05f, 0.02f} * u), u * 0.1f, metal, 12, u * 0.04f);
    } else if (shape == WeaponTile::sniper) {
        long_gun(1.0f, wood);
        box(-0.35f, -0.32f, 0.12f, -0.2f, metal);
        box(-0.08f, -0.2f, 0.0f, -0.14f, metal);
    } else if (shape == WeaponTile::shotgun) {
        long_gun(0.95f, wood);
        box(0.15f, -0.04f, 0.9f, 0.02f, metal);
        box(0.2f, 0.02f, 0.55f, 0.1f, wood);
    } else if (shape == WeaponTile::smg) {
        long_gun(0.6f, metal);
        box(-0.1f, 0.04f, 0.02f, 0.4f, metal);
    } else if (shape == WeaponTile::rifle || shape == WeaponTile::carbine) {
        long_gun(0.85f, shape == WeaponTile::rifle ? wood : metal);
        quad({-0.1f, 0.04f}, {0.04f, 0.04f}, {0.16f, 0.42f}, {0.02f, 0.44f}, metal);
        if (shape == WeaponTile::carbine) box(-0.3f, -0.26f, 0.05f, -0.14f, metal);
    } else if (shape == WeaponTile::bow) {
        list->PathArcTo(im(c + Vec2{-0.35f, 0} * u), u * 0.5f, -1.2f, 1.2f, 24);
        list->PathStroke(wood, 0, u * 0.09f);
        const Vec2 top = Vec2{-0.35f + 0.5f * std::cos(1.2f), -0.5f * std::sin(1.2f)};
        list->AddLine(im(c + top * u), im(c + Vec2{top.x, -top.y} * u), edge, u * 0.02f);
        box(-0.25f, -0.015f, 0.75f, 0.015f, metal);
        quad({0.75f, -0.06f}, {0.9f, 0}, {0.75f, 0.06f}, {0.75f, 0}, metal);
    } else if (shape == WeaponTile::katana) {
        quad({-0.3f, -0.05f}, {0.85f, -0.12f}, {0.98f, -0.14f}, {-0.3f, 0.03f}, edge);
        box(-0.34f, -0.12f, -0.28f, 0.1f, rgba(0.75f, 0.6f, 0.2f));
        box(-0.85f, -0.04f, -0.34f, 0.05f, rgba(0.12f, 0.12f, 0.14f));
    }
}

void draw_icon(ImDrawList* list, Icon icon, Rect r, Color colour, const std::string& sprite) {
    const Vec2 c = r.centre();
    const float s = std::min(r.size().x, r.size().y) / 2;
    const ImU32 col = rgba(colour);
    const ImU32 dark = rgba(shade(colour, 0.45f));
    switch (icon) {
        case Icon::lock:
            list->AddCircle(im(c + Vec2{0, -s * 0.25f}), s * 0.42f, dark, 20, s * 0.16f);
            list->AddRectFilled(im(c + Vec2{-s * 0.62f, -s * 0.15f}),
                                im(c + Vec2{s * 0.62f, s * 0.75f}), col, s * 0.15f);
            list->AddCircleFilled(im(c + Vec2{0, s * 0.22f}), s * 0.13f, dark);
            break;
        case Icon::arrow_down:
            list->AddTriangleFilled(im(c + Vec2{-s, -s * 0.6f}), im(c + Vec2{s, -s * 0.6f}),
                                    im(c + Vec2{0, s * 0.8f}), col);
            break;
        case Icon::paw:
            list->AddCircleFilled(im(c + Vec2{0, s * 0.25f}), s * 0.4f, col);
            for (int i = 0; i < 4; ++i) {
                const float a = 3.14159f * (1.15f + 0.23f * static_cast<float>(i));
                list->AddCircleFilled(im(c + Vec2{std::cos(a), std::sin(a)} * s * 0.7f), s * 0.17f,
                                      col);
            }
            break;
        case Icon::frame:
            list->AddRectFilled(im(r.min), im(r.max), col, 14);
            list->AddRect(im(r.min), im(r.max), rgba(0.96f, 0.78f, 0.35f, 0.9f), 14, 0, 3);
            break;
        case Icon::person:
            list->AddCircleFilled(im(r.min + r.size() * 0.5f), s, col);
            list->AddCircleFilled(im(c + Vec2{0, -s * 0.35f}), s * 0.28f, IM_COL32_WHITE);
            list->AddRectFilled(im(c + Vec2{-s * 0.4f, s * 0.05f}),
                                im(c + Vec2{s * 0.4f, s * 0.6f}), IM_COL32_WHITE, s * 0.2f);
            break;
        case Icon::gun:
            list->AddCircleFilled(im(c), s, col);
            list->AddRectFilled(im(c + Vec2{-s * 0.65f, -s * 0.18f}),
                                im(c + Vec2{s * 0.65f, s * 0.05f}), IM_COL32_WHITE);
            list->AddRectFilled(im(c + Vec2{-s * 0.65f, 0}), im(c + Vec2{-s * 0.3f, s * 0.45f}),
                                IM_COL32_WHITE);
            break;
        case Icon::binoculars:
            list->AddCircleFilled(im(c + Vec2{-s * 0.4f, 0}), s * 0.38f, col);
            list->AddCircleFilled(im(c + Vec2{s * 0.4f, 0}), s * 0.38f, col);
            break;
        case Icon::letter: {
            // A species' own picture, drawn from its model, where its figure names this icon.
            const SpeciesPictures* pictures = shown_species_pictures();
            if (const unsigned texture = pictures ? pictures->texture(sprite) : 0) {
                const float w = s * 2 * SpeciesPictures::kWidth / SpeciesPictures::kHeight;
                const Vec2 a = c - Vec2{w / 2, s}, b = c + Vec2{w / 2, s};
                list->AddImageRounded(
                    reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), im(a),
                    im(b), ImVec2(0, 1), ImVec2(1, 0), IM_COL32_WHITE, s * 0.35f);
                break;
            }
            list->AddCircleFilled(im(c), s, col);
            const std::string letter =
                sprite.empty() ? "?" : std::string(1, static_cast<char>(std::toupper(sprite[0])));
            ImFont* font = ImGui::GetFont();
            // A light disc takes a dark letter.
            const float light = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
            draw_text_centred(list, font, s * 1.2f, r, letter,
                              light > 0.7f ? IM_COL32(30, 30, 30, 255) : IM_COL32_WHITE, false);
            break;
        }
        case Icon::weapon:
            if (const game::WeaponRow* row = game::weapon_of_tile(sprite)) {
                draw_weapon(list, r, colour, row->tile_shape);
            }
            break;
        case Icon::none:
            list->AddRectFilled(im(r.min), im(r.max), col, 6);
            break;
    }
}

// A text inside a panel (the quest panel's counts) has the panel's glass behind it already.
bool on_panel(const host::GameObject& object) {
    // The nearest ancestor that is a widget decides, and plain grouping objects are passed over. A
    // text inside a button that itself lies on a panel therefore gives false.
    for (const host::GameObject* up = object.parent(); up; up = up->parent()) {
        WidgetKind kind;
        if (widget_kind(*up, kind)) return kind == WidgetKind::panel;
    }
    return false;
}

// A picture shown on a button by a child of its own (a level tile's lock) sits on the button's
// middle, where the label would be.
bool has_badge(const host::GameObject& button) {
    // Only direct children count, and only active ones with a picture set, so hiding the badge
    // object returns the label to its normal size and place.
    for (const auto& child : button.children()) {
        const auto* image = child->get<host::Image>();
        if (child->active_self() && image && image->sprite) return true;
    }
    return false;
}

// Paints from back to front: lip, face, highlight, outline, picture, label. The pointer only
// selects the pressed look; no click is handled here.
void draw_button(ImDrawList* list, const Fonts& fonts, const PlacedWidget& w,
                 const ScreenPointer& pointer) {
    // Not checked for null, because widget_kind reports a button only for an object that has this
    // component.
    const auto* button = w.object->get<host::Button>();
    const bool usable = button->accepts_input();
    const bool pressed = usable && pointer.down && w.rect.contains(pointer.position);
    const Color face = !usable ? kButtonDisabled : pressed ? kButtonPressed : kButton;
    const float round = std::min(w.rect.size().y * 0.35f, 22.f);
    // The pressed face drops 3 pixels while the lip stays 5 below the resting place, so 2 pixels
    // of lip remain visible.
    const Vec2 sink{0, pressed ? 3.f : 0.f};
    // A darker lip under the face gives the button its depth; pressed, the face sinks onto it.
    list->AddRectFilled(im(w.rect.min + Vec2{0, 5}), im(w.rect.max + Vec2{0, 5}),
                        rgba(shade(face, 0.6f)), round);
    list->AddRectFilled(im(w.rect.min + sink), im(w.rect.max + sink), rgba(face), round);
    // A slightly brighter upper half makes the face look rounded. It moves with `sink`, otherwise
    // it would come loose from the pressed face.
    list->AddRectFilled(im(w.rect.min + sink + Vec2{4, 3}),
                        im(Vec2{w.rect.max.x - 4, w.rect.centre().y} + sink),
                        rgba(shade(face, 1.12f)), round * 0.8f);
    list->AddRect(im(w.rect.min + sink), im(w.rect.max + sink), rgba(1, 1, 1, 0.55f), round, 0, 2);
    if (const auto* image = w.object->get<host::Image>(); image && image->sprite) {
        const SpriteLook look = sprite_look(image->sprite.name);
        Rect icon = w.rect;
        // The inset is taken off every side, leaving 64% of each dimension: a 120 pixel tile holds
        // a picture of about 77.
        const Vec2 inset = w.rect.size() * 0.18f;
        icon.min += inset;
        icon.max -= inset;
        draw_icon(list, look.icon, icon, look.color, image->sprite.name);
    }
    if (const auto* text = w.object->get<host::Text>(); text && !text->text.empty()) {
        Rect label = w.rect;
        // The label never exceeds the large font's own size, and on a low button it shrinks to 55%
        // of the height: at most 46 pixels on a button 84 high.
        float size = std::min(fonts.large->FontSize, w.rect.size().y * 0.55f);
        if (has_badge(*w.object)) {
            // Below the badge, smaller, so a locked tile still says which it is.
            label.min.y = w.rect.min.y + w.rect.size().y * 0.74f;
            // The strip below the badge is 26% of the height, and the text is held to 20% so that
            // a single line fits: 24 pixels within 31 on a tile of 120.
            size = std::min(size, w.rect.size().y * 0.2f);
        }
        label.min += sink;
        label.max += sink;
        draw_text_centred(list, fonts.large, size, label, text->text,
                          usable ? rgba(kLabel) : rgba(0.8f, 0.8f, 0.8f), true);
    }
}

void draw_slider(ImDrawList* list, Rect r, const host::Slider& slider) {
    const float span = slider.max() - slider.min();
    // A slider whose range is empty or reversed counts as empty, which also avoids dividing by
    // zero. Values outside the range are clamped to its ends.
    const float part = span > 0 ? std::clamp((slider.value() - slider.min()) / span, 0.f, 1.f) : 0;
    const float round = r.size().y / 2;
    list->AddRectFilled(im(r.min), im(r.max), rgba(0, 0, 0, 0.6f), round);
    // Green when healthy, through yellow to red.
    const Color fill{std::min(1.f, 2 * (1 - part)), std::min(1.f, 2 * part), 0.15f, 1};
    // At zero the fill is skipped, leaving just the track. Otherwise it sits 2 pixels inside the
    // track: at half of a 100 pixel slider it runs from 2 to 50. Half full gives pure yellow,
    // three quarters a red of 0.5 under full green.
    if (part > 0) {
        list->AddRectFilled(im(r.min + Vec2{2, 2}),
                            im(Vec2{r.min.x + 2 + (r.size().x - 4) * part, r.max.y - 2}),
                            rgba(fill), round);
    }
    list->AddRect(im(r.min), im(r.max), rgba(1, 1, 1, 0.7f), round, 0, 1.5f);
}

// Covers the whole window, whatever rectangle the widget was given. The clip must be on the
// image's own object; without one nothing is drawn.
void draw_overlay(ImDrawList* list, const host::Image& image, float width, float height) {
    const auto* clip = image.object().get<host::ClipPlayer>();
    if (!clip || !clip->is_playing()) return;
    const SpriteLook look = sprite_look(image.sprite.name);
    // The 0.6 multiplies the table's alpha, so "black" covers at 0.6 and "pain" at 0.27.
    list->AddRectFilled({0, 0}, {width, height}, rgba(look.color, 0.6f));
}

// Buttons and sliders paint themselves completely and return. Pictures and panels go on to the
// shared text step at the end, so a text on the same object lands on top of them.
void draw_widget(ImDrawList* list, const Fonts& fonts, const PlacedWidget& w,
                 const ScreenPointer& pointer, float width, float height) {
    switch (w.kind) {
        case WidgetKind::button:
            draw_button(list, fonts, w, pointer);
            return;
        case WidgetKind::slider:
            draw_slider(list, w.rect, *w.object->get<host::Slider>());
            return;
        case WidgetKind::image: {
            const auto* image = w.object->get<host::Image>();
            // Tested before the ordinary picture path, which would otherwise draw the overlay as a
            // small permanent tile in the widget's rectangle.
            if (overlay_sprite(image->sprite.name)) {
                draw_overlay(list, *image, width, height);
                return;
            }
            // Leaves the function, so a text on an image with no sprite set is not drawn either.
            if (!image->sprite) return;
            const SpriteLook look = sprite_look(image->sprite.name);
            draw_icon(list, look.icon, w.rect, look.color, image->sprite.name);
            break;
        }
        case WidgetKind::panel:
            list->AddRectFilled(im(w.rect.min), im(w.rect.max), rgba(kPanel), 12);
            break;
        case WidgetKind::title:
        case WidgetKind::text:
            break;
    }
    if (const auto* text = w.object->get<host::Text>(); text && !text->text.empty()) {
        // A text given a tall rectangle is a headline whatever its name.
        const bool title = w.kind == WidgetKind::title || w.rect.size().y > fonts.title->FontSize;
        // The height test applies to pictures and panels as well, so a text on a tall one also
        // gets the title font. Both sides of that comparison are in pixels, so the outcome can
        // change with the window's size.
        ImFont* font = title ? fonts.title : fonts.body;
        const float size = title ? fonts.title->FontSize : fonts.body->FontSize;
        Color c = text->color;
        c.a = std::min(c.a, 1.f);
        Rect r = w.rect;
        if (!title && w.kind == WidgetKind::text && !on_panel(*w.object)) {
            // A caption reads on any background through a soft band behind it.
            const ImVec2 extent =
                font->CalcTextSizeA(size, FLT_MAX, r.size().x, text->text.c_str());
            // Measured with the same font, size and wrap width as the text drawn below, so the
            // band fits the wrapped block, with 14 pixels to spare at the sides and 6 above and
            // below.
            const Vec2 half{extent.x / 2 + 14, extent.y / 2 + 6};
            list->AddRectFilled(im(r.centre() - half), im(r.centre() + half), rgba(0, 0, 0, 0.35f),
                                8);
        }
        draw_text_centred(list, font, size, r, text->text, rgba(c), true);
    }
}

// A dialogue's frame picture given no place of its own is the dialogue's background, which
// its backdrop already draws; stacked among its texts it would be an empty frame.
bool frames_the_dialogue(const PlacedWidget& w) {
    if (w.kind != WidgetKind::image || w.object->get<host::UiRect>()) return false;
    const auto* image = w.object->get<host::Image>();
    return image && image->sprite && sprite_look(image->sprite.name).icon == Icon::frame;
}

// A dialogue object without a canvas of its own: dim the game and draw its panel.
void draw_dialogue_backdrop(ImDrawList* list, const std::vector<PlacedWidget>& widgets, float width,
                            float height, float scale) {
    list->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 110));
    Rect box{{width, height}, {0, 0}};
    for (const PlacedWidget& w : widgets) {
        if (frames_the_dialogue(w)) continue;
        box.min = glm::min(box.min, w.rect.min);
        box.max = glm::max(box.max, w.rect.max);
    }
    const Vec2 pad{40 * scale, 30 * scale};
    list->AddRectFilled(im(box.min - pad), im(box.max + pad), rgba(kPanel), 18 * scale);
    list->AddRect(im(box.min - pad), im(box.max + pad), rgba(0.96f, 0.78f, 0.35f, 0.9f), 18 * scale,
                  0, 3);
}

// Menus show over a warm sky-to-grass gradient when the scene has nothing of its own to show.
void draw_menu_backdrop(ImDrawList* list, float width, float height) {
    // ImGui takes the corner colours clockwise from the top left, so equal pairs make a purely
    // vertical gradient. Sky and grass both use 0.62 of the height and must change together to
    // meet without a gap.
    list->AddRectFilledMultiColor({0, 0}, {width, height * 0.62f}, rgba(0.98f, 0.62f, 0.25f),
                                  rgba(0.98f, 0.62f, 0.25f), rgba(1, 0.85f, 0.5f),
                                  rgba(1, 0.85f, 0.5f));
    list->AddRectFilledMultiColor({0, height * 0.62f}, {width, height}, rgba(0.55f, 0.5f, 0.2f),
                                  rgba(0.55f, 0.5f, 0.2f), rgba(0.3f, 0.35f, 0.12f),
                                  rgba(0.3f, 0.35f, 0.12f));
    // The sun reaches from 0.44 to 0.68 of the height, past the horizon at 0.62, and being drawn
    // last it overlaps the grass.
    list->AddCircleFilled({width * 0.85f, height * 0.56f}, height * 0.12f,
                          rgba(1, 0.95f, 0.7f, 0.9f), 48);
}

bool scene_shows_3d(const SceneView& view) { return view.instance_count() > 0; }

// A camera that sees no farther than this shows nothing of the world (the play scene's, behind
// its tutorial and briefing): the sky's colours fill the screen instead of the bare clear.
constexpr float kShortSight = 5;

void draw_sky_backdrop(ImDrawList* list, Color sky, float width, float height) {
    const Color horizon{std::min(sky.r * 1.25f + 0.1f, 1.f), std::min(sky.g * 1.15f + 0.08f, 1.f),
                        std::min(sky.b * 1.05f + 0.04f, 1.f), 1};
    list->AddRectFilledMultiColor({0, 0}, {width, height * 0.7f}, rgba(shade(sky, 0.85f)),
                                  rgba(shade(sky, 0.85f)), rgba(horizon), rgba(horizon));
    const Color land{0.62f, 0.56f, 0.32f, 1};
    list->AddRectFilledMultiColor({0, height * 0.7f}, {width, height}, rgba(horizon), rgba(horizon),
                                  rgba(land), rgba(land));
}

// Only sliders among the canvas's direct, active children are drawn, each centred on the canvas's
// own projected point; the child's own position is not used.
void draw_world_canvas(ImDrawList* list, host::GameObject& canvas, const SceneView& view,
                       float width, float height, float scale) {
    Vec2 pixel;
    if (!view.project(canvas.transform().position(), width, height, pixel)) return;
    // Marks over an animal shrink with distance but stay readable.
    const float distance = glm::length(canvas.transform().position() - view.settings().eye);
    // Full size at a distance of 14, half at 28. The clamp holds it at 1.2 when nearer than about
    // 11.7 and at 0.25 beyond 56. The lower bound on the distance avoids dividing by zero when the
    // eye is at the canvas.
    const float size = std::clamp(14.f / std::max(distance, 0.1f), 0.25f, 1.2f) * scale;
    for (const auto& child : canvas.children()) {
        if (!child->active_self()) continue;
        if (const auto* slider = child->get<host::Slider>()) {
            const Vec2 half{60 * size, 8 * size};
            draw_slider(list, {pixel - half, pixel + half}, *slider);
        }
    }
}

// The picture over a target: an arrow bobbing above it, the size of a thumb at any distance.
void draw_world_picture(ImDrawList* list, const host::Image& image, const SceneView& view,
                        float width, float height, float scale) {
    if (!image.sprite || !image.enabled()) return;
    Vec2 pixel;
    if (!view.project(image.object().transform().position(), width, height, pixel)) return;
    // Depends on the window's scale alone, unlike the sliders of a world canvas, which also shrink
    // with distance.
    const float half = 14 * scale;
    const SpriteLook look = sprite_look(image.sprite.name);
    draw_icon(list, look.icon, {pixel - Vec2{half}, pixel + Vec2{half}}, look.color,
              image.sprite.name);
}

constexpr const char* kMinimapFrame = "MiniMapFrame";  // the HUD image the map is drawn in
constexpr const char* kPlayerMarker = "map_player";    // the player's own marker's icon

// An arrow at `at` pointing where `forward` looks, seen from above (north up).
void draw_heading(ImDrawList* list, Vec2 at, host::Vec3 forward, Color colour) {
    Vec2 ahead{forward.x, -forward.z};
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec2{0, -1};
    const Vec2 side{-ahead.y, ahead.x};
    const Vec2 tip = at + ahead * 11.f, back = at - ahead * 6.f;
    const Vec2 l = back + side * 7.f, r = back - side * 7.f, notch = at - ahead * 2.f;
    list->AddTriangleFilled(im(tip), im(l), im(notch), rgba(colour));
    list->AddTriangleFilled(im(tip), im(notch), im(r), rgba(colour));
    list->AddTriangle(im(tip), im(l), im(notch), IM_COL32_WHITE, 1.5f);
    list->AddTriangle(im(tip), im(notch), im(r), IM_COL32_WHITE, 1.5f);
}

void draw_minimap(ImDrawList* list, const SceneView& view, const host::Minimap& map, Rect frame) {
    const host::GameObject* centre = map.followed();
    const host::Vec3 middle = centre ? centre->transform().position() : host::Vec3{0};
    constexpr float kMetresAcross = 160;  // world units the map's width covers
    const float per_metre = frame.size().x / kMetresAcross;
    list->AddRectFilled(im(frame.min), im(frame.max), rgba(0.45f, 0.55f, 0.25f, 0.9f), 10);
    list->PushClipRect(im(frame.min), im(frame.max), true);
    // The land's looks from above: water, camp and the like as their footprints.
    for (host::Component* flat : view.flat_looks()) {
        const auto* look = static_cast<const host::Look*>(flat);
        const host::Transform& t = look->object().transform();
        const host::Vec3 p = t.position() + look->offset - middle;
        const host::Vec3 s = look->size * t.world_scale();
        const Vec2 a = frame.centre() + Vec2{p.x - s.x / 2, -(p.z + s.z / 2)} * per_metre;
        const Vec2 b = frame.centre() + Vec2{p.x + s.x / 2, -(p.z - s.z / 2)} * per_metre;
        list->AddRectFilled(im(a), im(b), rgba(look->color, 0.9f));
    }
    for (host::Component* found : view.map_markers()) {
        const auto* marker = static_cast<const host::MinimapMarker*>(found);
        if (!marker->shown()) continue;
        const host::Vec3 p = marker->object().transform().position() - middle;
        const Vec2 at = frame.centre() + Vec2{p.x, -p.z} * per_metre;
        const SpriteLook look = sprite_look(marker->icon.name);
        if (marker->icon.name == kPlayerMarker) {
            draw_heading(list, at, marker->object().transform().forward(), look.color);
            continue;
        }
        list->AddCircleFilled(im(at), 5, rgba(look.color));
        list->AddCircle(im(at), 5, IM_COL32_WHITE, 12, 1.5f);
    }
    // The one the map follows (the player on foot, the jeep) is its middle: an arrow that
    // turns with the view, whether or not it carries a marker of its own.
    if (centre)
        draw_heading(list, frame.centre(), centre->transform().forward(),
                     sprite_look(kPlayerMarker).color);
    list->PopClipRect();
    list->AddRect(im(frame.min), im(frame.max), rgba(0.96f, 0.78f, 0.35f, 0.9f), 10, 0, 3);
}

}  // namespace

namespace {

bool touch_shown = true;

// The operations the thumb controls call; the pause button and the jeep's get-in prompt are
// not among them: a desktop player clicks or reads those too.
constexpr std::string_view kThumbOps[] = {
    "Fire_Btn",
    "Zoom_Btn",
    "Select_NExt_Weap",
    "NextWeapon",
    "PickUP_",
    "Sprint_",
    "Jumping",
    "SwitchControls",
    "VehicleSteer",
    "CameraSwitch",
    "VehicleAccelForward",
    "VehicleAccelBack",
    "VehicleHandBrake",
};

bool calls_thumb_op(const std::vector<host::Binding>& bindings) {
    for (const host::Binding& b : bindings) {
        if (!b.op) continue;
        for (std::string_view op : kThumbOps) {
            if (b.op->name == op) return true;
        }
    }
    return false;
}

bool thumb_control(const host::GameObject& object) {
    if (object.get<host::Joystick>()) return true;
    const auto* button = object.get<host::Button>();
    return button && (calls_thumb_op(button->on_press) || calls_thumb_op(button->on_release) ||
                      calls_thumb_op(button->on_click));
}

// The HUD canvas's places for the weapon in hand: its picture (drawn as "gun_icon" by the
// scene), and the rounds under it (a text the scene leaves at "Ammo").
constexpr const char* kWeaponPicture = "gun_icon";
constexpr const char* kAmmoPlace = "AmmoPanel";

// Draws what the HUD shows in `w`'s place instead of the scene's stand-in; false when `w` is
// not such a place.
bool draw_in_hand(ImDrawList* list, const Fonts& fonts, const PlacedWidget& w, const InHand* hand) {
    if (!hand) return false;
    const auto* image = w.object->get<host::Image>();
    if (w.kind == WidgetKind::image && image && image->sprite.name == kWeaponPicture) {
        const Color metal{0.92f, 0.92f, 0.95f, 1};
        list->AddCircleFilled(im(w.rect.centre()), w.rect.size().y * 0.5f,
                              rgba(0.1f, 0.12f, 0.1f, 0.75f), 32);
        Rect icon = w.rect;
        icon.min += w.rect.size() * 0.12f;
        icon.max -= w.rect.size() * 0.12f;
        if (hand->row) {
            draw_weapon(list, icon, metal, hand->row->tile_shape);
            // Its name under the picture.
            ImFont* font = fonts.body ? fonts.body : ImGui::GetFont();
            const float size = font->FontSize * 0.85f;
            const char* title = hand->row->title.data();
            const char* end = title + hand->row->title.size();
            const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, title, end);
            const Vec2 at{w.rect.centre().x - extent.x / 2, w.rect.max.y + 2};
            list->AddText(font, size, {at.x + 1, at.y + 1}, IM_COL32(0, 0, 0, 170), title, end);
            list->AddText(font, size, im(at), IM_COL32_WHITE, title, end);
        }
        return true;
    }
    if (w.object->name() == kAmmoPlace && w.object->get<host::Text>()) {
        char line[32];
        if (!hand->uses_magazine)
            std::snprintf(line, sizeof line, "-");
        else if (hand->reloading)
            std::snprintf(line, sizeof line, "Reloading");
        else
            std::snprintf(line, sizeof line, "%d / %d", hand->rounds, hand->magazine);
        const Rect r = w.rect;
        list->AddRectFilled(im(r.min), im(r.max), rgba(0, 0, 0, 0.45f), 8);
        if (hand->reloading) {
            list->AddRectFilled(im(r.min),
                                im(Vec2{r.min.x + r.size().x * hand->reload_share, r.max.y}),
                                rgba(0.96f, 0.58f, 0.13f, 0.8f), 8);
        } else if (hand->uses_magazine && hand->magazine > 0) {
            // A pip per round, under the count.
            const float pip = std::min(6.f, (r.size().x - 12) / static_cast<float>(hand->magazine));
            for (int k = 0; k < hand->magazine && pip >= 1.5f; ++k) {
                const float x = r.min.x + 6 + pip * static_cast<float>(k);
                list->AddRectFilled(
                    {x, r.max.y - 7}, {x + pip * 0.7f, r.max.y - 3},
                    k < hand->rounds ? IM_COL32(255, 210, 90, 255) : IM_COL32(90, 90, 90, 200));
            }
        }
        ImFont* font = fonts.large ? fonts.large : ImGui::GetFont();
        const float size = std::min(font->FontSize, r.size().y * 0.7f);
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, line);
        const Vec2 at = r.centre() - Vec2{extent.x / 2, extent.y / 2 + 2};
        list->AddText(font, size, im(at + Vec2{1, 1}), IM_COL32(0, 0, 0, 170), line);
        list->AddText(font, size, im(at), IM_COL32_WHITE, line);
        return true;
    }
    return false;
}

// A bar of the screen's HUD (not over an animal) says what it measures: its name, or its
// parent's when it is only the "Bar" of a group, with the words of a joined name set apart.
void label_bar(ImDrawList* list, const Fonts& fonts, const PlacedWidget& w) {
    const host::GameObject* named = w.object;
    if (named->name() == "Bar" && named->parent()) named = named->parent();
    char label[40];
    std::size_t n = 0;
    const std::string& name = named->name();
    for (std::size_t i = 0; i < name.size() && n + 2 < sizeof label; ++i) {
        const char c = name[i];
        if (i > 0 && c >= 'A' && c <= 'Z') {
            label[n++] = ' ';
            label[n++] = static_cast<char>(c - 'A' + 'a');
        } else {
            label[n++] = c;
        }
    }
    label[n] = 0;
    ImFont* font = fonts.body ? fonts.body : ImGui::GetFont();
    const float size = std::min(font->FontSize * 0.8f, w.rect.size().y * 0.8f);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, label);
    const Vec2 at{w.rect.min.x + 8, w.rect.centre().y - extent.y / 2};
    list->AddText(font, size, im(at + Vec2{1, 1}), IM_COL32(0, 0, 0, 200), label);
    list->AddText(font, size, im(at), IM_COL32_WHITE, label);
}

// The sidearm screen's list: the component registered under this name lists its entries (one
// object each, the one shown active) in this field.
constexpr const char* kSidearmList = "CarSelectionScript1";
constexpr const char* kSidearmEntries = "CarSelectionCamra";

// The sidearm chosen now, drawn as its picture and name under the screen's title.
void draw_chosen_sidearm(ImDrawList* list, host::World& world, const Fonts& fonts, float width,
                         float height) {
    static const host::Scene* scene = nullptr;
    static std::vector<host::Ref<host::GameObject>> entries;
    if (&world.scene() != scene) {
        scene = &world.scene();
        entries.clear();
        const host::ComponentType* type = host::Registry::instance().find(kSidearmList);
        const host::FieldInfo* field = type ? type->field(kSidearmEntries) : nullptr;
        if (field && type->is_instance) {
            window::walk_scene(world.scene(), [&](host::GameObject& o) {
                for (const auto& c : o.components()) {
                    if (!type->is_instance(*c)) continue;
                    const host::FieldValue v = field->get(*c);
                    if (const auto* items = std::get_if<host::FieldList>(&v.value)) {
                        for (const host::FieldValue& item : *items) {
                            if (const auto* e = std::get_if<host::GameObject*>(&item.value);
                                e && *e)
                                entries.emplace_back(*e);
                        }
                    }
                }
                return entries.empty();
            });
        }
    }
    const host::GameObject* chosen = nullptr;
    for (const auto& e : entries) {
        if (e && e->active_in_hierarchy()) chosen = e.get();
    }
    if (!chosen) return;
    // An entry is named after its item ("BOW") or its first-person weapon ("M19").
    const game::WeaponRow* row = game::weapon_named(chosen->name());
    if (!row) return;
    const float u = height / 720.f;
    const Vec2 c{width / 2, height * 0.255f};
    const Rect card{c - Vec2{170, 34} * u, c + Vec2{170, 34} * u};
    list->AddRectFilled(im(card.min), im(card.max), rgba(kPanel), 12 * u);
    list->AddRect(im(card.min), im(card.max), rgba(0.96f, 0.78f, 0.35f, 0.9f), 12 * u, 0, 2);
    const Rect picture{card.min + Vec2{14, 8} * u, {card.min.x + 130 * u, card.max.y - 8 * u}};
    draw_weapon(list, picture, {0.85f, 0.86f, 0.9f, 1}, row->tile_shape);
    ImFont* font = fonts.large ? fonts.large : ImGui::GetFont();
    const float size = std::min(font->FontSize, 34 * u);
    const char* title = row->title.data();
    const char* end = title + row->title.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, title, end);
    const Vec2 at{picture.max.x + 16 * u, c.y - extent.y / 2};
    list->AddText(font, size, im(at), IM_COL32_WHITE, title, end);
}

}  // namespace

void show_touch_controls(bool shown) { touch_shown = shown; }
bool touch_controls_shown() { return touch_shown; }

bool is_touch_control(const host::GameObject& object) {
    for (const host::GameObject* o = &object; o; o = o->parent()) {
        if (o->get<host::Canvas>()) return false;
        if (thumb_control(*o)) return true;
    }
    return false;
}

SpriteLook sprite_look(const std::string& sprite) {
    for (const SpriteEntry& e : kSprites) {
        if (sprite == e.name) return e.look;
    }
    // The quest panel's species in the colours their looks wear; the weapon screen's tiles, a
    // silhouette each (draw_weapon).
    if (const game::SpeciesInfo* species = game::species_of_picture(sprite)) {
        const game::Colour c = species->picture_colour;
        return {{c.r, c.g, c.b, c.a}, Icon::letter};
    }
    if (game::weapon_of_tile(sprite)) return {{0.2f, 0.2f, 0.22f, 1}, Icon::weapon};
    // Any other picture (a species on the quest panel) gets a colour of its own from its name
    // and its first letter, so two pictures never look alike by accident.
    unsigned hash = 2166136261u;
    for (char c : sprite) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(hash % 360) / 360.f;
    float r, g, b;
    ImGui::ColorConvertHSVtoRGB(hue, 0.65f, 0.85f, r, g, b);
    return {{r, g, b, 1}, Icon::letter};
}

void draw_screens(host::World& world, const SceneView& view, const Fonts& fonts, float width,
                  float height, const ScreenPointer& pointer) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const Layout layout(width, height);

    // Canvases and pictures inside the world (over the animals) follow their objects.
    for (host::GameObject* canvas : view.world_canvases()) {
        draw_world_canvas(list, *canvas, view, width, height, layout.scale());
    }
    for (host::Component* picture : view.world_pictures()) {
        draw_world_picture(list, static_cast<host::Image&>(*picture), view, width, height,
                           layout.scale());
    }
    if (view.flash()) {
        // The shot's glow spreads past the muzzle's own shape.
        Vec2 muzzle;
        if (view.project(view.flash_point(), width, height, muzzle)) {
            list->AddCircleFilled(im(muzzle), 46 * layout.scale(), rgba(1, 0.85f, 0.4f, 0.35f), 24);
            list->AddCircleFilled(im(muzzle), 22 * layout.scale(), rgba(1, 0.97f, 0.8f, 0.7f), 24);
        }
    }
    bool backdrop_drawn = scene_shows_3d(view);
    bool dialogue = false;  // a dialogue over the play: no aim drawn under it
    // The hunt's HUD (the aim, the marks of hits) lies over the view and under the screens'
    // widgets, so the scope's black never hides a button; it is drawn last, once it is known
    // whether a dialogue covers the play, into the lower of two layers.
    if (const ViewSettings& seen = view.settings(); seen.has_camera && seen.far_clip < kShortSight)
        draw_sky_backdrop(list, seen.sky, width, height);
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    InHand hand;
    const bool holding = weapon_in_hand(world, hand);
    const host::GameObject* frame_object = nullptr;
    for (host::Component* map : view.minimaps()) {
        (void)map;
        frame_object = world.scene().find(kMinimapFrame);
    }
    // A kill replay fills the screen alone (the view was built looking from its camera).
    const bool replaying = replay_view().active;
    for (host::GameObject* root : view.screen_roots()) {
        if (replaying) break;
        const bool canvas = root->get<host::Canvas>() != nullptr;
        const std::vector<PlacedWidget> widgets = layout.place(*root);
        if (widgets.empty()) continue;
        if (!backdrop_drawn && canvas) {
            draw_menu_backdrop(list, width, height);
            backdrop_drawn = true;
        }
        if (!canvas) {
            draw_dialogue_backdrop(list, widgets, width, height, layout.scale());
            dialogue = true;
        }
        std::array<Rect, 32> texts{};  // the captions drawn so far on this screen
        std::size_t text_count = 0;
        for (const PlacedWidget& placed : widgets) {
            if (!touch_shown && is_touch_control(*placed.object)) continue;
            if (draw_in_hand(list, fonts, placed, holding ? &hand : nullptr)) continue;
            if (!canvas && frames_the_dialogue(placed)) continue;
            PlacedWidget w = placed;
            if (w.kind == WidgetKind::text && w.object->get<host::Text>() &&
                !w.object->get<host::Text>()->text.empty()) {
                // A caption that moves onto another (coins floating up onto the balance) passes
                // under it instead of over it.
                for (std::size_t i = 0; i < text_count; ++i) {
                    const Rect& other = texts[i];
                    const float overlap =
                        std::min(w.rect.max.y, other.max.y) - std::max(w.rect.min.y, other.min.y);
                    const bool across = w.rect.min.x < other.max.x && other.min.x < w.rect.max.x;
                    if (across && overlap > 0) {
                        const float shift = other.max.y - w.rect.min.y;
                        w.rect.min.y += shift;
                        w.rect.max.y += shift;
                    }
                }
                if (text_count < texts.size()) texts[text_count++] = w.rect;
            }
            draw_widget(list, fonts, w, pointer, width, height);
            if (canvas && w.kind == WidgetKind::slider) label_bar(list, fonts, w);
            if (w.object == frame_object) {
                for (host::Component* map : view.minimaps()) {
                    draw_minimap(list, view, static_cast<host::Minimap&>(*map), w.rect);
                }
            }
        }
    }
    list->ChannelsSetCurrent(0);
    draw_hud(list, world, view, fonts, width, height, !dialogue && world.time().time_scale > 0);
    list->ChannelsMerge();
    follow_hunt(world);
    if (!dialogue) draw_chosen_sidearm(list, world, fonts, width, height);
    if (!dialogue) draw_hunt_summary(list, world, fonts, width, height);
}

}  // namespace window
