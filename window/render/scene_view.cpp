#include "window/render/scene_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/core/kinds.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_arrow.h"
#include "host/kits/fps_weapon.h"
#include "host/looks/figure.h"
#include "host/looks/scatter.h"
#include "host/ui/camera.h"
#include "host/ui/minimap.h"
#include "host/ui/minimap_marker.h"
#include "host/ui/ui.h"
#include "window/controls/aim_view.h"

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
// Small-feature culling: a shape whose radius covers fewer pixels than this at the reference
// height is left out (see sphere_visible).
constexpr float kReferenceLines = 720;
constexpr float kSmallestPixels = 1.0f;

constexpr float kFlashSeconds = 0.08f;
// Where a gun's muzzle sits from the weapon's object (the eye), as the weapons' looks hold them.
constexpr float kMuzzleAhead = 1.0f, kMuzzleRight = 0.22f, kMuzzleUp = -0.16f;
constexpr float kLegSwingDegrees = 28;
constexpr float kStrideLength = 1.6f;  // world units per full swing
constexpr float kWalkingSpeed = 0.3f;  // world units per second; slower reads as standing
constexpr float kBobHeight = 0.08f;    // world units
constexpr float kMotionReach = 1;      // world units a dead or swinging part may leave its place by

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

bool SceneView::sphere_visible(Vec3 centre, float radius) const {
    if (!culling_) return true;
    const float distance = glm::length(centre - settings_.eye);
    // Wholly inside the full fog it would be drawn in the sky's colour: nothing to see.
    if (distance - radius > settings_.fog_end) return false;
    // Under two pixels across on a 720-line picture (a far leg or tail, a tuft on the horizon) it
    // is a speck the fog has nearly taken, and a software rasteriser pays as much for its
    // triangles as for large ones: 2,000 animals draw 13% faster without them.
    if (radius * pixels_per_unit_ < kSmallestPixels * distance) return false;
    for (const glm::vec4& plane : frustum_) {
        if (glm::dot(Vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

bool SceneView::visible(host::Look::Shape shape, const float* model) const {
    if (!culling_) return true;
    const Vec3 centre{model[12], model[13], model[14]};
    // A unit shape fits in a sphere of radius sqrt(3)/2 before its scale.
    float reach = 0;
    for (int c = 0; c < 3; ++c) {
        const Vec3 axis{model[c * 4], model[c * 4 + 1], model[c * 4 + 2]};
        reach = std::max(reach, glm::dot(axis, axis));
    }
    if (!sphere_visible(centre, std::sqrt(reach * 3) * 0.87f)) return false;
    const Vec3 to_eye = settings_.eye - centre;
    return shape == host::Look::plane || glm::dot(to_eye, to_eye) > reach * 0.75f ||
           !holds_eye(shape, model);
}

bool SceneView::holds_eye(host::Look::Shape shape, const float* model) const {
    const glm::mat4 m = glm::make_mat4(model);
    if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
    const Vec3 local = Vec3(glm::inverse(m) * glm::vec4(settings_.eye, 1));
    // The unit shape's box; a sphere is its own ball. Close enough for the rest: a cone or a
    // capsule whose box holds the eye is all round it.
    if (shape == host::Look::sphere) return glm::dot(local, local) <= 0.25f;
    return std::fabs(local.x) <= 0.5f && std::fabs(local.y) <= 0.5f && std::fabs(local.z) <= 0.5f;
}

void SceneView::add_instance(host::Look::Shape shape, const Instance& instance) {
    if (!visible(shape, instance.model)) {
        ++culled_;
        return;
    }
    by_shape_[shape].push_back(instance);
}

void SceneView::add(host::Look::Shape shape, const glm::mat4& model, Color color) {
    if (!visible(shape, glm::value_ptr(model))) {
        ++culled_;
        return;
    }
    Instance& out = by_shape_[shape].emplace_back();
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = sway_alpha_;  // the shader reads 1 - alpha as sway; every look is opaque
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

SceneView::Seen SceneView::seen(const host::Component& c) {
    const std::uint16_t kind = c.kind();
    if (kind > 0 && kind < kinds_.size() && kinds_[kind] != Seen::unknown) return kinds_[kind];
    // One look at the component's exact type per class, kept by its kind: a figure carries
    // dozens of parts, and comparing types costs a string comparison each time.
    const std::type_info& type = typeid(c);
    Seen found = Seen::other;
    if (type == typeid(host::Look)) {
        found = Seen::look;
    } else if (type == typeid(host::Figure)) {
        found = Seen::figure;
    } else if (type == typeid(host::Scatter)) {
        found = Seen::scatter;
    } else if (type == typeid(host::fps::Arrow)) {
        found = Seen::arrow;
    } else if (type == typeid(host::fps::Weapon)) {
        found = Seen::weapon;
    } else if (type == typeid(host::Canvas)) {
        found = Seen::canvas;
    } else if (type == typeid(host::Minimap)) {
        found = Seen::minimap;
    } else if (type == typeid(host::MinimapMarker)) {
        found = Seen::marker;
    } else if (type == typeid(host::Image)) {
        found = Seen::image;
    } else if (type == typeid(host::Text) || type == typeid(host::Button) ||
               type == typeid(host::Slider) || type == typeid(host::UiRect)) {
        found = Seen::widget;
    }
    if (kind > 0 && kind < kinds_.size()) kinds_[kind] = found;
    return found;
}

SceneView::Found SceneView::gather(host::GameObject& object, bool under_canvas) {
    // One look at each component: this walk is the only one a frame makes.
    looks_scratch_.clear();
    Found found;
    for (const auto& c : object.components()) {
        if (c->destroying()) continue;
        switch (seen(*c)) {
            case Seen::look:
                looks_scratch_.push_back(static_cast<const host::Look*>(c.get()));
                if (static_cast<const host::Look*>(c.get())->size.y < 0.5f)
                    flat_looks_.push_back(c.get());
                break;
            case Seen::figure:
                found.figure = static_cast<const host::Figure*>(c.get());
                break;
            case Seen::scatter:
                scatters_found_.push_back(c.get());
                break;
            case Seen::arrow:
                arrows_found_.push_back(c.get());
                break;
            case Seen::weapon:
                weapons_found_.push_back(c.get());
                break;
            case Seen::canvas:
                found.canvas = true;
                break;
            case Seen::minimap:
                minimaps_.push_back(c.get());
                break;
            case Seen::marker:
                map_markers_.push_back(c.get());
                break;
            case Seen::image:
                found.image = true;
                if (!under_canvas && object.parent()) world_pictures_.push_back(c.get());
                break;
            case Seen::widget:
                if (!under_canvas) root_has_widgets_ = true;
                break;
            case Seen::unknown:
            case Seen::other:
                break;
        }
    }
    return found;
}

bool SceneView::looks_out_of_view(const glm::mat4& matrix) const {
    if (!culling_) return false;
    float reach = 0;
    for (const host::Look* look : looks_scratch_) {
        reach = std::max(reach, glm::length(look->offset) + glm::length(look->size) * 0.5f);
    }
    float scale = 0;
    for (int c = 0; c < 3; ++c) scale = std::max(scale, glm::length(Vec3(matrix[c])));
    return !sphere_visible(Vec3(matrix[3]), reach * scale + kMotionReach);
}

void SceneView::add_looks(host::GameObject& object, const glm::mat4& matrix) {
    Motion& motion = motion_[&object];
    const Vec3 where{matrix[3]};
    // Out of view for a while, an animal starts its stride afresh instead of leaping.
    if (motion.seen_frame == frame_ - 1 && delta_ > 0) {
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

    for (const host::Look* look : looks_scratch_) {
        if (!look->enabled()) continue;
        glm::mat4 part = glm::translate(matrix, look->offset);
        if (look->rotation != Vec3{0}) part *= glm::mat4_cast(host::from_euler(look->rotation));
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

void SceneView::add_object(host::GameObject& object, const glm::mat4& parent, bool under_canvas) {
    if (!object.active_self()) return;
    glm::mat4 matrix = parent * local_matrix(object.transform());
    if (const ReplayView& replay = replay_view(); replay.active && &object == replay.animal) {
        // A kill replay shows the animal where the record has it.
        matrix =
            trs(replay.animal_position, replay.animal_rotation, object.transform().world_scale());
    }
    const Found found = gather(object, under_canvas);
    if (found.image && !under_canvas) root_has_widgets_ = true;
    const bool world_canvas = found.canvas && object.parent();
    if (world_canvas) {
        world_canvases_.push_back(&object);
        root_has_world_ = true;
    }
    if (!looks_scratch_.empty() || found.figure) root_has_world_ = true;
    if (!looks_scratch_.empty()) {
        if (looks_out_of_view(matrix)) {
            culled_ += looks_scratch_.size();
        } else {
            add_looks(object, matrix);
        }
    }
    if (found.figure) add_figure(*found.figure, object, matrix);
    const bool children_under_canvas = under_canvas || world_canvas;
    for (const auto& child : object.children()) add_object(*child, matrix, children_under_canvas);
}

void SceneView::add_scatters() {
    for (host::Component* found : scatters_found_) {
        auto* scatter = static_cast<host::Scatter*>(found);
        if (!scatter->enabled()) continue;
        const host::Transform& t = scatter->object().transform();
        const glm::mat4 base = trs(t.position(), t.rotation(), t.world_scale());
        const host::Scatter& s = *scatter;
        std::vector<float> signature(glm::value_ptr(base), glm::value_ptr(base) + 16);
        const float fields[] = {
            float(s.seed),  float(s.count), s.area.x,       s.area.y,  s.clear_radius,
            float(s.shape), s.size.x,       s.size.y,       s.size.z,  s.offset.x,
            s.offset.y,     s.offset.z,     s.color.r,      s.color.g, s.color.b,
            s.color.a,      s.scale_jitter, s.color_jitter, s.sway,    float(terrains_.size())};
        signature.insert(signature.end(), std::begin(fields), std::end(fields));
        for (const Vec3& c : s.clearings) signature.insert(signature.end(), {c.x, c.y, c.z});
        ScatterCache& cache = scatters_[scatter];
        if (cache.signature != signature) {
            cache.signature = std::move(signature);
            cache.instances = scatter_instances(s, base);
        }
        for (const Instance& instance : cache.instances) add_instance(s.shape, instance);
    }
}

std::vector<Instance> SceneView::scatter_instances(const host::Scatter& s, const glm::mat4& base) {
    // Worked out through the same path as every other look, into a list of its own.
    std::array<std::vector<Instance>, kShapeCount> kept;
    std::swap(kept, by_shape_);
    const bool culling = culling_;
    culling_ = false;
    // The instances' alpha carries the sway to the shader.
    sway_alpha_ = 1 - std::clamp(s.sway, 0.f, 1.f);
    for (const host::Scatter::Piece& piece : s.pieces()) {
        const Vec3 spot{base * glm::vec4(piece.spot, 1)};
        const glm::mat4 lift =
            glm::translate(glm::mat4(1), Vec3{0, ground_lift(spot.x, spot.z), 0});
        const glm::mat4 model = lift * base * glm::translate(glm::mat4(1), piece.spot) *
                                glm::rotate(glm::mat4(1), glm::radians(piece.yaw), Vec3{0, 1, 0}) *
                                glm::scale(glm::mat4(1), Vec3{piece.scale}) *
                                glm::translate(glm::mat4(1), s.offset) *
                                glm::scale(glm::mat4(1), s.size);
        Color c = s.color;
        c.r *= piece.shade;
        c.g *= piece.shade;
        c.b *= piece.shade;
        add(s.shape, model, c);
    }
    sway_alpha_ = 1;
    std::vector<Instance> out = std::move(by_shape_[s.shape]);
    std::swap(kept, by_shape_);
    culling_ = culling;
    return out;
}

void SceneView::add_arrows() {
    // The kit makes arrows at run time, so their look lives here rather than in a scene file.
    for (host::Component* found : arrows_found_) {
        auto* arrow = static_cast<host::fps::Arrow*>(found);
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

void SceneView::watch_weapons() {
    for (host::Component* found : weapons_found_) {
        auto* weapon = static_cast<host::fps::Weapon*>(found);
        auto [it, fresh] = rounds_.try_emplace(weapon, weapon->rounds);
        // Only guns flash: a bow's arrow shows in flight, a blade does not fire at all.
        if (!fresh && weapon->rounds < it->second && weapon->active_and_enabled() &&
            weapon->kind == host::fps::WeaponKind::bullet) {
            flash_left_ = kFlashSeconds;
            const host::Transform& t = weapon->object().transform();
            flash_point_ = t.position() + t.forward() * kMuzzleAhead + t.right() * kMuzzleRight +
                           t.up() * kMuzzleUp;
        }
        it->second = weapon->rounds;
    }
    if (flash_left_ > 0) {
        const glm::mat4 at = glm::translate(glm::mat4(1), flash_point_);
        add(host::Look::sphere, glm::scale(at, Vec3{0.09f}), {1, 0.95f, 0.6f, 1});
        add(host::Look::sphere, glm::scale(at, Vec3{0.16f}), {1, 0.65f, 0.15f, 1});
    }
}

void SceneView::build(host::World& world, float aspect) {
    host::Scene& scene = world.scene();
    if (scene_ != &scene) {
        motion_.clear();
        figure_memory_.clear();
        figure_shapes_.clear();
        rounds_.clear();
        scatters_.clear();
        scene_ = &scene;
    }
    const double now = world.time().time;
    delta_ = static_cast<float>(now - last_time_);
    last_time_ = now;
    ++frame_;
    flash_left_ = std::max(0.f, flash_left_ - std::max(delta_, 0.f));
    for (auto& list : by_shape_) list.clear();
    culled_ = 0;
    culling_ = false;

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
        const ReplayView& replay = replay_view();
        s.eye = replay.active ? replay.eye : t.position();
        s.near_clip = std::max(camera.near_clip, 0.01f);
        s.far_clip = std::max(camera.far_clip, s.near_clip * 1.01f);
        s.view = kFlipZ * glm::inverse(trs(
                              s.eye, replay.active ? replay.eye_rotation : t.rotation(), Vec3{1}));
        // The person's zoom narrows the camera's view (a scope's steps, a rifle's sights).
        const float fov = glm::degrees(
            2 * std::atan(std::tan(glm::radians(std::clamp(camera.field_of_view, 1.f, 170.f)) / 2) /
                          std::max(aim_view().zoom, 1.f)));
        s.projection =
            glm::perspective(glm::radians(fov), std::max(aspect, 0.01f), s.near_clip, s.far_clip);
        // Fog never reaches past the far clip's view: a short clip keeps its edge sharp.
        s.fog_end = std::min(s.fog_end, s.far_clip * 1.5f);
        s.fog_start = std::min(s.fog_start, s.fog_end * 0.5f);
        // The six planes of the view (Gribb and Hartmann), for leaving out what cannot show.
        const glm::mat4 m = glm::transpose(s.projection * s.view);
        frustum_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (glm::vec4& plane : frustum_) plane /= glm::length(Vec3(plane));
        pixels_per_unit_ = s.projection[1][1] * kReferenceLines / 2;
        culling_ = true;
    }

    for (auto* list : {&scatters_found_, &arrows_found_, &weapons_found_, &world_pictures_,
                       &minimaps_, &flat_looks_, &map_markers_}) {
        list->clear();
    }
    screen_roots_.clear();
    world_canvases_.clear();
    for (const auto& root : scene.roots()) {
        root_has_world_ = root_has_widgets_ = false;
        const std::size_t pictures = world_pictures_.size();
        add_object(*root, glm::mat4(1), false);
        const bool screen = root->get<host::Canvas>() || (root_has_widgets_ && !root_has_world_);
        if (screen) world_pictures_.resize(pictures);  // a screen's pictures are its widgets
        if (root->active_self() && screen) screen_roots_.push_back(root.get());
    }
    gather_landscape(world);
    watch_weapons();
    add_scatters();
    add_arrows();
}

bool SceneView::project(Vec3 world, float width, float height, host::Vec2& pixel) const {
    if (!settings_.has_camera) return false;
    const glm::vec4 clip = settings_.projection * settings_.view * glm::vec4(world, 1);
    if (clip.w <= 0) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    if (ndc.z < -1 || ndc.z > 1) return false;
    // Far off the screen (a point beside the eye): nothing to draw there, and pixels that large
    // would overflow what is drawn from them.
    if (!(std::abs(ndc.x) < 8 && std::abs(ndc.y) < 8)) return false;
    pixel = {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height};
    return true;
}

}  // namespace window
