#include "window/screens/screens.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "game/species_catalogue.h"
#include "game/weapon_table.h"
#include "host/animation/animation.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/looks/look.h"
#include "host/ui/minimap.h"
#include "host/ui/minimap_marker.h"
#include "host/ui/ui.h"
#include "window/render/scene_view.h"
#include "window/render/species_pictures.h"
#include "window/screens/layout.h"

namespace window {
namespace {

using host::Color;
using host::Vec2;

ImU32 rgba(Color c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.f, 1.f) * alpha));
}
ImU32 rgba(float r, float g, float b, float a = 1) { return rgba(Color{r, g, b, a}); }
ImVec2 im(Vec2 v) { return {v.x, v.y}; }
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The menu palette: warm savanna buttons on a dark glass panel.
constexpr Color kButton{0.96f, 0.58f, 0.13f, 1};
constexpr Color kButtonPressed{0.72f, 0.38f, 0.05f, 1};
constexpr Color kButtonDisabled{0.45f, 0.45f, 0.45f, 1};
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

void draw_text_centred(ImDrawList* list, ImFont* font, float size, Rect r, const std::string& text,
                       ImU32 colour, bool shadow) {
    const float wrap = r.size().x;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    const ImVec2 at{r.centre().x - extent.x / 2, r.centre().y - extent.y / 2};
    if (shadow) {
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
    for (const host::GameObject* up = object.parent(); up; up = up->parent()) {
        WidgetKind kind;
        if (widget_kind(*up, kind)) return kind == WidgetKind::panel;
    }
    return false;
}

// A picture shown on a button by a child of its own (a level tile's lock) sits on the button's
// middle, where the label would be.
bool has_badge(const host::GameObject& button) {
    for (const auto& child : button.children()) {
        const auto* image = child->get<host::Image>();
        if (child->active_self() && image && image->sprite) return true;
    }
    return false;
}

void draw_button(ImDrawList* list, const Fonts& fonts, const PlacedWidget& w,
                 const ScreenPointer& pointer) {
    const auto* button = w.object->get<host::Button>();
    const bool usable = button->accepts_input();
    const bool pressed = usable && pointer.down && w.rect.contains(pointer.position);
    const Color face = !usable ? kButtonDisabled : pressed ? kButtonPressed : kButton;
    const float round = std::min(w.rect.size().y * 0.35f, 22.f);
    const Vec2 sink{0, pressed ? 3.f : 0.f};
    // A darker lip under the face gives the button its depth; pressed, the face sinks onto it.
    list->AddRectFilled(im(w.rect.min + Vec2{0, 5}), im(w.rect.max + Vec2{0, 5}),
                        rgba(shade(face, 0.6f)), round);
    list->AddRectFilled(im(w.rect.min + sink), im(w.rect.max + sink), rgba(face), round);
    list->AddRectFilled(im(w.rect.min + sink + Vec2{4, 3}),
                        im(Vec2{w.rect.max.x - 4, w.rect.centre().y} + sink),
                        rgba(shade(face, 1.12f)), round * 0.8f);
    list->AddRect(im(w.rect.min + sink), im(w.rect.max + sink), rgba(1, 1, 1, 0.55f), round, 0, 2);
    if (const auto* image = w.object->get<host::Image>(); image && image->sprite) {
        const SpriteLook look = sprite_look(image->sprite.name);
        Rect icon = w.rect;
        const Vec2 inset = w.rect.size() * 0.18f;
        icon.min += inset;
        icon.max -= inset;
        draw_icon(list, look.icon, icon, look.color, image->sprite.name);
    }
    if (const auto* text = w.object->get<host::Text>(); text && !text->text.empty()) {
        Rect label = w.rect;
        float size = std::min(fonts.large->FontSize, w.rect.size().y * 0.55f);
        if (has_badge(*w.object)) {
            // Below the badge, smaller, so a locked tile still says which it is.
            label.min.y = w.rect.min.y + w.rect.size().y * 0.74f;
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
    const float part = span > 0 ? std::clamp((slider.value() - slider.min()) / span, 0.f, 1.f) : 0;
    const float round = r.size().y / 2;
    list->AddRectFilled(im(r.min), im(r.max), rgba(0, 0, 0, 0.6f), round);
    // Green when healthy, through yellow to red.
    const Color fill{std::min(1.f, 2 * (1 - part)), std::min(1.f, 2 * part), 0.15f, 1};
    if (part > 0) {
        list->AddRectFilled(im(r.min + Vec2{2, 2}),
                            im(Vec2{r.min.x + 2 + (r.size().x - 4) * part, r.max.y - 2}),
                            rgba(fill), round);
    }
    list->AddRect(im(r.min), im(r.max), rgba(1, 1, 1, 0.7f), round, 0, 1.5f);
}

void draw_overlay(ImDrawList* list, const host::Image& image, float width, float height) {
    const auto* clip = image.object().get<host::ClipPlayer>();
    if (!clip || !clip->is_playing()) return;
    const SpriteLook look = sprite_look(image.sprite.name);
    list->AddRectFilled({0, 0}, {width, height}, rgba(look.color, 0.6f));
}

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
            if (overlay_sprite(image->sprite.name)) {
                draw_overlay(list, *image, width, height);
                return;
            }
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
        ImFont* font = title ? fonts.title : fonts.body;
        const float size = title ? fonts.title->FontSize : fonts.body->FontSize;
        Color c = text->color;
        c.a = std::min(c.a, 1.f);
        Rect r = w.rect;
        if (!title && w.kind == WidgetKind::text && !on_panel(*w.object)) {
            // A caption reads on any background through a soft band behind it.
            const ImVec2 extent =
                font->CalcTextSizeA(size, FLT_MAX, r.size().x, text->text.c_str());
            const Vec2 half{extent.x / 2 + 14, extent.y / 2 + 6};
            list->AddRectFilled(im(r.centre() - half), im(r.centre() + half), rgba(0, 0, 0, 0.35f),
                                8);
        }
        draw_text_centred(list, font, size, r, text->text, rgba(c), true);
    }
}

// A dialogue object without a canvas of its own: dim the game and draw its panel.
void draw_dialogue_backdrop(ImDrawList* list, const std::vector<PlacedWidget>& widgets, float width,
                            float height, float scale) {
    list->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 110));
    Rect box{{width, height}, {0, 0}};
    for (const PlacedWidget& w : widgets) {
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
    list->AddRectFilledMultiColor({0, 0}, {width, height * 0.62f}, rgba(0.98f, 0.62f, 0.25f),
                                  rgba(0.98f, 0.62f, 0.25f), rgba(1, 0.85f, 0.5f),
                                  rgba(1, 0.85f, 0.5f));
    list->AddRectFilledMultiColor({0, height * 0.62f}, {width, height}, rgba(0.55f, 0.5f, 0.2f),
                                  rgba(0.55f, 0.5f, 0.2f), rgba(0.3f, 0.35f, 0.12f),
                                  rgba(0.3f, 0.35f, 0.12f));
    list->AddCircleFilled({width * 0.85f, height * 0.56f}, height * 0.12f,
                          rgba(1, 0.95f, 0.7f, 0.9f), 48);
}

bool scene_shows_3d(const SceneView& view) { return view.instance_count() > 0; }

void draw_world_canvas(ImDrawList* list, host::GameObject& canvas, const SceneView& view,
                       float width, float height, float scale) {
    Vec2 pixel;
    if (!view.project(canvas.transform().position(), width, height, pixel)) return;
    // Marks over an animal shrink with distance but stay readable.
    const float distance = glm::length(canvas.transform().position() - view.settings().eye);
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
    const float half = 14 * scale;
    const SpriteLook look = sprite_look(image.sprite.name);
    draw_icon(list, look.icon, {pixel - Vec2{half}, pixel + Vec2{half}}, look.color,
              image.sprite.name);
}

constexpr const char* kMinimapFrame = "MiniMapFrame";  // the HUD image the map is drawn in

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
        list->AddCircleFilled(im(at), 5, rgba(look.color));
        list->AddCircle(im(at), 5, IM_COL32_WHITE, 12, 1.5f);
    }
    list->PopClipRect();
    list->AddRect(im(frame.min), im(frame.max), rgba(0.96f, 0.78f, 0.35f, 0.9f), 10, 0, 3);
}

}  // namespace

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
    const host::GameObject* frame_object = nullptr;
    for (host::Component* map : view.minimaps()) {
        (void)map;
        frame_object = world.scene().find(kMinimapFrame);
    }
    for (host::GameObject* root : view.screen_roots()) {
        const bool canvas = root->get<host::Canvas>() != nullptr;
        const std::vector<PlacedWidget> widgets = layout.place(*root);
        if (widgets.empty()) continue;
        if (!backdrop_drawn && canvas) {
            draw_menu_backdrop(list, width, height);
            backdrop_drawn = true;
        }
        if (!canvas) draw_dialogue_backdrop(list, widgets, width, height, layout.scale());
        for (const PlacedWidget& w : widgets) {
            draw_widget(list, fonts, w, pointer, width, height);
            if (w.object == frame_object) {
                for (host::Component* map : view.minimaps()) {
                    draw_minimap(list, view, static_cast<host::Minimap&>(*map), w.rect);
                }
            }
        }
    }
}

}  // namespace window
