#include "window/render/scene_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/core/object.h"
#include "host/core/world.h"
#include "host/kits/fps_arrow.h"
#include "host/kits/fps_weapon.h"
#include "host/looks/scatter.h"
#include "host/scene/scene.h"
#include "host/ui/camera.h"
#include "wildlife/Health_Bar_Decreas.h"

namespace window {
namespace {

using host::Color;
using host::Vec3;

struct SkyEntry {
    const char* name;
    Color color;
    bool under_water;
};
// Sky settings the scenes name; anything else is a clear day.
constexpr SkyEntry kSkies[] = {
    {"JungleSky", {0.62f, 0.80f, 0.95f, 1}, false},
    {"UnderWaterSky", {0.05f, 0.32f, 0.45f, 1}, true},
};
constexpr Color kDefaultSky{0.55f, 0.75f, 0.95f, 1};

// Fog by setting: a light haze on land, thick water below the surface.
constexpr float kLandFogStart = 120, kLandFogEnd = 420;
constexpr float kWaterFogStart = 4, kWaterFogEnd = 55;

constexpr float kFlashSeconds = 0.08f;
constexpr float kLegSwingDegrees = 28;
constexpr float kStrideLength = 1.6f;  // world units per full swing
constexpr float kWalkingSpeed = 0.3f;  // world units per second; slower reads as standing
constexpr float kBobHeight = 0.08f;    // world units

glm::mat4 trs(Vec3 position, host::Quat rotation, Vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation), scale);
}

glm::mat4 local_matrix(const host::Transform& t) {
    return trs(t.local_position(), t.local_rotation(), t.local_scale());
}

// From the host's axes (x right, y up, z forward) to GL's eye space, which looks down -z.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1), Vec3{1, 1, -1});

}  // namespace

host::Color sky_color(const std::string& sky) {
    for (const SkyEntry& e : kSkies) {
        if (sky == e.name) return e.color;
    }
    return kDefaultSky;
}

bool under_water_sky(const std::string& sky) {
    for (const SkyEntry& e : kSkies) {
        if (sky == e.name) return e.under_water;
    }
    return false;
}

std::size_t SceneView::instance_count() const {
    std::size_t n = 0;
    for (const auto& list : by_shape_) n += list.size();
    return n;
}

void SceneView::add(host::Look::Shape shape, const glm::mat4& model, Color color) {
    Instance& out = by_shape_[shape].emplace_back();
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = color.a;
    std::memcpy(out.model, glm::value_ptr(model), sizeof out.model);
    // Normals follow the rotation and the inverse of the scale; a zero axis keeps its normal.
    glm::mat3 m(model);
    int flat = -1;  // the axis a plane's zero size squashed
    for (int c = 0; c < 3; ++c) {
        const float length2 = glm::dot(m[c], m[c]);
        if (length2 > 1e-12f) {
            m[c] /= length2;
        } else {
            flat = c;
        }
    }
    if (flat >= 0) m[flat] = glm::cross(m[(flat + 1) % 3], m[(flat + 2) % 3]);
    std::memcpy(out.normal, glm::value_ptr(m), sizeof out.normal);
}

void SceneView::add_object(host::GameObject& object, const glm::mat4& parent) {
    if (!object.active_self()) return;
    glm::mat4 matrix = parent * local_matrix(object.transform());

    const auto looks = object.get_all<host::Look>();
    if (!looks.empty()) {
        // An animal's state shows on its whole body: on its side once dead, a jolt when hit.
        if (auto* health = object.get<Health_Bar_Decreas>()) {
            if (health->dead()) {
                matrix = matrix * glm::translate(glm::mat4(1), Vec3{0, 0.4f, 0}) *
                         glm::rotate(glm::mat4(1), glm::radians(85.f), Vec3{0, 0, 1});
            } else if (!health->get_hit_ready()) {
                const float shake = std::sin(static_cast<float>(frame_) * 1.7f) * 6.f;
                matrix =
                    matrix * glm::rotate(glm::mat4(1), glm::radians(-8.f + shake), Vec3{1, 0, 0});
            }
        }
        Motion& motion = motion_[&object];
        const Vec3 where{matrix[3]};
        if (motion.seen_frame >= 0 && delta_ > 0) {
            const float moved = glm::length(where - motion.last);
            motion.walked += moved;
            motion.speed = motion.speed * 0.8f + 0.2f * (moved / delta_);
        }
        motion.last = where;
        motion.seen_frame = frame_;
        const bool walking = motion.speed > kWalkingSpeed;
        const float phase = motion.walked / kStrideLength * 6.2831853f;
        const float swing = walking ? std::sin(phase) * kLegSwingDegrees : 0;
        const float bob = walking ? std::abs(std::sin(phase)) * kBobHeight : 0;

        for (const host::Look* look : looks) {
            if (!look->enabled()) continue;
            glm::mat4 part = matrix * glm::translate(glm::mat4(1), look->offset) *
                             glm::mat4_cast(host::from_euler(look->rotation));
            switch (look->motion) {
                case host::Look::leg:
                case host::Look::leg_other: {
                    // Legs swing about their top.
                    const float angle = look->motion == host::Look::leg ? swing : -swing;
                    const Vec3 top{0, look->size.y / 2, 0};
                    part = part * glm::translate(glm::mat4(1), top) *
                           glm::rotate(glm::mat4(1), glm::radians(angle), Vec3{1, 0, 0}) *
                           glm::translate(glm::mat4(1), -top);
                    break;
                }
                case host::Look::bob:
                    part = glm::translate(glm::mat4(1), Vec3{0, bob, 0}) * part;
                    break;
                case host::Look::still:
                    break;
            }
            add(look->shape, glm::scale(part, look->size), look->color);
        }
    }
    for (const auto& child : object.children()) add_object(*child, matrix);
}

void SceneView::add_scatters(host::World& world) {
    for (host::Scatter* scatter : world.scene().find_all<host::Scatter>()) {
        if (!scatter->enabled()) continue;
        const host::Transform& t = scatter->object().transform();
        const glm::mat4 base = trs(t.position(), t.rotation(), t.world_scale());
        for (const host::Scatter::Piece& piece : scatter->pieces()) {
            const glm::mat4 model =
                base * glm::translate(glm::mat4(1), piece.spot) *
                glm::rotate(glm::mat4(1), glm::radians(piece.yaw), Vec3{0, 1, 0}) *
                glm::scale(glm::mat4(1), Vec3{piece.scale}) *
                glm::translate(glm::mat4(1), scatter->offset) *
                glm::scale(glm::mat4(1), scatter->size);
            Color c = scatter->color;
            c.r *= piece.shade;
            c.g *= piece.shade;
            c.b *= piece.shade;
            add(scatter->shape, model, c);
        }
    }
}

void SceneView::add_arrows(host::World& world) {
    // The kit makes arrows at run time, so their look lives here rather than in a scene file.
    for (host::fps::Arrow* arrow : world.scene().find_all<host::fps::Arrow>()) {
        const host::Transform& t = arrow->object().transform();
        const glm::mat4 base = trs(t.position(), t.rotation(), Vec3{1});
        const glm::mat4 shaft = base * glm::rotate(glm::mat4(1), glm::radians(90.f), Vec3{1, 0, 0});
        add(host::Look::cylinder, glm::scale(shaft, Vec3{0.04f, 0.9f, 0.04f}),
            {0.45f, 0.3f, 0.15f, 1});
        add(host::Look::cone,
            glm::scale(glm::translate(shaft, Vec3{0, 0.5f, 0}), Vec3{0.08f, 0.14f, 0.08f}),
            {0.7f, 0.7f, 0.72f, 1});
        add(host::Look::box,
            glm::scale(glm::translate(shaft, Vec3{0, -0.42f, 0}), Vec3{0.12f, 0.12f, 0.01f}),
            {0.9f, 0.2f, 0.15f, 1});
    }
}

void SceneView::watch_weapons(host::World& world) {
    for (host::fps::Weapon* weapon : world.scene().find_all<host::fps::Weapon>()) {
        auto [it, fresh] = rounds_.try_emplace(weapon, weapon->rounds);
        if (!fresh && weapon->rounds < it->second && weapon->active_and_enabled()) {
            flash_left_ = kFlashSeconds;
        }
        it->second = weapon->rounds;
    }
}

void SceneView::build(host::World& world, float aspect) {
    host::Scene& scene = world.scene();
    if (scene_ != &scene) {
        motion_.clear();
        rounds_.clear();
        scene_ = &scene;
    }
    const double now = world.time().time;
    delta_ = static_cast<float>(now - last_time_);
    last_time_ = now;
    ++frame_;
    flash_left_ = std::max(0.f, flash_left_ - std::max(delta_, 0.f));
    for (auto& list : by_shape_) list.clear();

    ViewSettings& s = settings_;
    s = ViewSettings{};
    s.sky = sky_color(scene.sky());
    if (under_water_sky(scene.sky())) {
        s.fog_start = kWaterFogStart;
        s.fog_end = kWaterFogEnd;
    } else {
        s.fog_start = kLandFogStart;
        s.fog_end = kLandFogEnd;
    }
    if (host::GameObject* eye = host::main_camera()) {
        const host::Camera& camera = *eye->get<host::Camera>();
        const host::Transform& t = eye->transform();
        s.has_camera = true;
        s.eye = t.position();
        s.near_clip = std::max(camera.near_clip, 0.01f);
        s.far_clip = std::max(camera.far_clip, s.near_clip * 1.01f);
        s.view = kFlipZ * glm::inverse(trs(t.position(), t.rotation(), Vec3{1}));
        s.projection = glm::perspective(glm::radians(std::clamp(camera.field_of_view, 1.f, 170.f)),
                                        std::max(aspect, 0.01f), s.near_clip, s.far_clip);
        // Fog never reaches past the far clip's view: a short clip keeps its edge sharp.
        s.fog_end = std::min(s.fog_end, s.far_clip * 1.5f);
        s.fog_start = std::min(s.fog_start, s.fog_end * 0.5f);
    }

    watch_weapons(world);
    for (const auto& root : scene.roots()) add_object(*root, glm::mat4(1));
    add_scatters(world);
    add_arrows(world);
}

bool SceneView::project(Vec3 world, float width, float height, host::Vec2& pixel) const {
    if (!settings_.has_camera) return false;
    const glm::vec4 clip = settings_.projection * settings_.view * glm::vec4(world, 1);
    if (clip.w <= 0) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    if (ndc.z < -1 || ndc.z > 1) return false;
    pixel = {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height};
    return true;
}

}  // namespace window
