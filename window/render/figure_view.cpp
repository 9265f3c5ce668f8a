// The figures' part of the 3D view: each figure followed from frame to frame (its speed, its
// gait's phase, when it was hit, when it died), posed, and its parts and coat marks added as
// instances of the unit shapes.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/animation/animation.h"
#include "host/core/object.h"
#include "host/kits/vehicle_character.h"
#include "host/looks/figure.h"
#include "host/looks/figure_pose.h"
#include "window/controls/aim_view.h"
#include "window/render/scene_view.h"

namespace window {
namespace {

using host::Vec3;

// Beyond this many metres (at a 60 degree view) the coat marks are left out: they would cover a
// pixel or two, and the fog is already taking them.
constexpr float kMarksReach = 70;
// Beyond this, parts thinner than kFarThinnest metres go too (ears, horns, a tail's tuft).
constexpr float kThinReach = 160, kFarThinnest = 0.12f;
// Parts fewer pixels across than these are drawn with coarser rounds (see meshes.h).
constexpr float kLowPixels = 16, kTinyPixels = 5;
// A part thinner than this many pixels is left out: at that size the body's outline already
// says what it is, and a software rasteriser pays for each instance.
constexpr float kFewestPixels = 1.2f;
// Behind a species' picture: the pale sand of the menus' panels.
constexpr host::Color kPortraitBackdrop{0.93f, 0.87f, 0.72f, 1};
// A figure less than this many pixels high stands still (see add_figure).
constexpr float kStillPixels = 20;

host::StateMachine* state_of(host::GameObject& object) {
    if (auto* own = object.get<host::StateMachine>()) return own;
    return object.parent() ? object.parent()->get<host::StateMachine>() : nullptr;
}

// From the owner's name and where it was first seen: the same on every run, so screenshots
// compare, and different across a herd.
float seed_of(const host::GameObject& object, host::Vec3 where) {
    const host::GameObject& owner = object.parent() ? *object.parent() : object;
    unsigned hash = 2166136261u;
    for (char c : owner.name()) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    hash ^= static_cast<unsigned>(static_cast<int>(std::floor(where.x * 7 + where.z * 13)));
    return static_cast<float>(hash % 997) / 997.f;
}

}  // namespace

const SceneView::FigureShape& SceneView::figure_shape(const host::Figure& figure) {
    FigureShape& shape = figure_shapes_[&figure];
    if (shape.joints != figure.joints().size()) {
        shape.joints = figure.joints().size();
        shape.marks = host::coat_marks(figure);
        host::pose_figure(figure, host::FigureMotion{}, shape.rest);
        Vec3 low, high;
        host::figure_bounds(figure, low, high);
        shape.reach = std::max(glm::length(low), glm::length(high));
    }
    return shape;
}

void SceneView::build_portrait(const host::Figure& figure, float aspect) {
    for (auto& list : by_shape_) list.clear();
    culled_ = 0;
    culling_ = false;
    settings_ = ViewSettings{};
    settings_.sky = kPortraitBackdrop;
    settings_.fog_start = 1e5f;
    settings_.fog_end = 2e5f;
    const FigureShape& shape = figure_shape(figure);
    Vec3 low, high;
    host::figure_bounds(figure, low, high);
    const Vec3 centre = (low + high) * 0.5f, size = high - low;
    const float half = std::tan(glm::radians(15.f));
    const float distance =
        std::max(size.y * 0.56f / half, size.z * 0.56f / (half * aspect)) + size.x;
    // From its left side: GL looks down -z, so this puts the head on the right, as the gallery.
    const Vec3 eye{-distance, centre.y + size.y * 0.15f, centre.z};
    settings_.eye = eye;
    settings_.view = glm::lookAt(eye, centre, Vec3{0, 1, 0});
    settings_.projection = glm::perspective(glm::radians(30.f), aspect, 0.05f, distance * 4);
    settings_.has_camera = true;
    const auto& joints = figure.joints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        add(host::look_shape(joints[i].part->shape), shape.rest[i].shape, joints[i].part->color);
    }
    for (const host::CoatMark& mark : shape.marks) {
        add(mark.shape, shape.rest[static_cast<std::size_t>(mark.joint)].shape * mark.local,
            mark.color);
    }
}

void SceneView::follow(FigureMemory& memory, const host::Figure& figure, host::GameObject& object,
                       Vec3 where, host::FigureMotion& motion) {
    const float now = static_cast<float>(last_time_);
    host::StateMachine* state = state_of(object);
    if (state && memory.dead_at < 0) {
        const auto& triggers = state->triggers();
        for (; memory.triggers_read < triggers.size(); ++memory.triggers_read) {
            if (triggers[memory.triggers_read] == "death") memory.dead_at = now;
        }
    }
    const bool dead = memory.dead_at >= 0;
    // Out of view for a while, a figure starts its stride afresh instead of leaping.
    if (!dead && memory.seen_frame == frame_ - 1 && delta_ > 0) {
        Vec3 moved = where - memory.last;
        moved.y = 0;
        memory.speed = memory.speed * 0.85f + 0.15f * (glm::length(moved) / delta_);
        memory.phase += host::gait_cycles_per_second(figure, memory.speed) * delta_;
        memory.phase -= std::floor(memory.phase);
    }
    memory.last = where;
    memory.seen_frame = frame_;
    if (state && !dead) {
        const bool hit = state->get_bool("getHit");
        if (hit && !memory.was_hit) memory.hit_at = now;
        memory.was_hit = hit;
        const bool attacking = state->get_bool("attack");
        if (attacking && memory.attack_at < 0) memory.attack_at = now;
        if (!attacking) memory.attack_at = -1;
    }
    motion.time = now;
    motion.phase = memory.phase;
    motion.speed = dead ? 0 : memory.speed;
    motion.attack = memory.attack_at >= 0 ? now - memory.attack_at : -1;
    motion.hit = memory.hit_at >= 0 ? now - memory.hit_at : -1;
    motion.dead = dead ? now - memory.dead_at : -1;
    // A kill replay before its shot shows the animal still up, as it was then.
    if (const ReplayView& replay = replay_view();
        replay.active && replay.alive && replay.animal == &object)
        motion.dead = -1;
    if (memory.seed < 0) memory.seed = seed_of(object, where);
    motion.seed = memory.seed;
    const host::GameObject* owner = object.parent() ? object.parent() : &object;
    if (const auto* walker = owner->get<host::vehicle::WalkingCharacter>())
        motion.seated = walker->seated();
}

void SceneView::add_figure(const host::Figure& figure, host::GameObject& object,
                           const glm::mat4& matrix) {
    if (!figure.enabled()) return;
    const FigureShape& shape = figure_shape(figure);
    float scale = 0;
    for (int c = 0; c < 3; ++c) scale = std::max(scale, glm::length(Vec3(matrix[c])));
    const Vec3 where{matrix[3]};
    if (culling_ && !sphere_visible(where, shape.reach * scale * 1.3f + 0.5f)) {
        culled_ += figure.joints().size();
        return;
    }
    const float metres = std::max(glm::length(where - settings_.eye), 0.01f);
    // What a metre of the figure covers on a 720-line picture, and the distance a 60 degree
    // view would show it so small from.
    const float pixels_per_metre = culling_ ? pixels_per_unit_ / metres * scale : 1e6f;
    const float distance = 623.f / pixels_per_metre;

    host::FigureMotion motion;
    follow(figure_memory_[&object], figure, object, where, motion);
    // A figure a few pixels high shows no step or breath: it stands in its resting pose, which
    // costs a product per part instead of a pose. A dead one still lies down.
    const bool posed = shape.reach * 2 * pixels_per_metre >= kStillPixels || motion.dead >= 0;
    if (posed) host::pose_figure(figure, motion, poses_scratch_);
    const std::vector<host::PartPose>& poses = posed ? poses_scratch_ : shape.rest;
    const auto rounds = [&](float metres_across) {
        const float pixels = metres_across * pixels_per_metre;
        return pixels < kTinyPixels ? 2 : pixels < kLowPixels ? 1 : 0;
    };
    const auto& joints = figure.joints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const host::FigurePart& part = *joints[i].part;
        const float across = std::max(part.girth.x, part.girth.y);
        if (distance > kThinReach && across < kFarThinnest) continue;
        if (across * pixels_per_metre < kFewestPixels) continue;
        add(coarser(host::look_shape(part.shape), rounds(across)), matrix * poses[i].shape,
            part.color);
    }
    if (distance > kMarksReach) return;
    for (const host::CoatMark& mark : shape.marks) {
        const auto joint = static_cast<std::size_t>(mark.joint);
        const host::FigurePart& part = *joints[joint].part;
        const int level = rounds(std::max(part.girth.x, part.girth.y));
        if (mark.ring) {
            // A band keeps its part's rounds, widened by what coarser rounds cut off between
            // their corners, so it shows all the way round.
            const float widen = level == 0 ? 1.f : level == 1 ? 1.16f : 1.42f;
            add(coarser(mark.shape, level),
                matrix * poses[joint].shape * mark.local *
                    glm::scale(glm::mat4(1), Vec3{widen, widen, 1}),
                mark.color);
        } else {
            // A spot is a fraction of its part: one step coarser than the part itself.
            add(coarser(mark.shape, std::min(2, level + 1)),
                matrix * poses[joint].shape * mark.local, mark.color);
        }
    }
}

}  // namespace window
