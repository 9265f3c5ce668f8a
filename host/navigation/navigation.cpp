/*
 * Keeps the walkable mesh of one world and answers position and path queries on it. Areas mark the
 * mesh dirty as they come and go; the next call of mesh() then gathers rectangles, blockers and
 * scenery from the scene and builds. Points are flattened onto the terrain's base before a search
 * and lifted again afterwards, so the build that makes the mesh also refreshes the list of
 * terrains. simulate() brings the mesh up to date and then advances the registered agents. The
 * mesh and its bookkeeping are mutable, so a const query may build.
 */
#include "host/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/check.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/looks/scatter.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/navigation/path_mover.h"
#include "host/physics/body.h"
#include "host/physics/character_mover.h"
#include "host/physics/collider.h"
#include "host/physics/shapes.h"
#include "host/terrain/terrain.h"

namespace host {
namespace {

const RegisterSystem<Navigation> register_navigation;

template <class T>
void erase_one(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Scenery: a solid shape that nothing moves.
bool blocks(const Collider& c) {
    // Planes and terrains do not count as blockers whatever their state; a terrain's steep cells
    // come in separately through add_steep_cells().
    if (c.is_trigger || !c.active_and_enabled() || dynamic_cast<const PlaneSurface*>(&c) ||
        dynamic_cast<const Terrain*>(&c)) {
        return false;
    }
    // A mover on the object or above it could carry the collider away from the hole cut for it, so
    // such a collider is left out.
    const GameObject& o = c.object();
    return !o.get_in_parent<Body>() && !o.get_in_parent<CharacterMover>() &&
           !o.get_in_parent<NavAgent>() && !o.get_in_parent<PathMover>();
}

// The cells of a terrain too steep to walk, as footprints on its base: each cell a box.
void add_steep_cells(const Terrain& terrain, std::vector<WorldShape>& out) {
    // Half a cell each way makes neighbouring steep cells meet edge to edge: a cell of 2 gives a
    // box from x - 1 to x + 1. The agent clearance is not added here, the mesh build does that.
    const float half = 0.5f * terrain.field().cell;
    for (const Vec2& middle : terrain.steep_cells()) {
        WorldShape s;
        s.kind = WorldShape::Kind::Box;
        s.center = {middle.x, terrain.base(), middle.y};
        s.half = {half, 0.5f, half};
        s.a = s.b = s.center;
        out.push_back(s);
    }
}

}  // namespace

// Masking keeps the shift below the width of the type, where a larger one would be undefined;
// index 33 gives the same bit as index 1.
std::uint32_t area_bit(int index) { return 1u << (static_cast<unsigned>(index) & 31u); }

Navigation& navigation() { return *World::current().system<Navigation>(); }

Navigation* navigation_of(const Component& component) {
    return component.object().scene().world().system<Navigation>();
}

Navigation::Navigation(World& world) : world_(&world) {}

// The index is the name's place in names_. Names are only ever appended, so an index once given
// stays good.
int Navigation::area_from_name(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

int Navigation::define_area(std::string_view name) {
    if (const int known = area_from_name(name); known >= 0) return known;
    if (static_cast<int>(names_.size()) >= kAreaKinds) {
        log("navigation: no room for the area kind \"", name, "\"; all ", kAreaKinds, " are taken");
        return -1;
    }
    names_.emplace_back(name);
    return static_cast<int>(names_.size()) - 1;
}

// The kind gets its index here, in order of registration. When all kinds are taken the area is
// still listed, but build() finds no index for its name and passes over it.
void Navigation::add(NavArea& area) {
    HUNT_ASSERT(std::find(areas_.begin(), areas_.end(), &area) == areas_.end(),
                "a walkable area added twice");
    define_area(area.area);
    areas_.push_back(&area);
    dirty_ = true;
}

void Navigation::remove(NavArea& area) {
    erase_one(areas_, &area);
    dirty_ = true;
}

// Adding an agent twice is harmless, unlike an area. Agents do not shape the mesh, so it is not
// marked dirty.
void Navigation::add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

void Navigation::remove(NavAgent& agent) { erase_one(agents_, &agent); }

// The reference stays the same across builds while the contents are replaced, so a Spot found
// before a build must be looked up again after it.
const NavMesh& Navigation::mesh() const {
    if (dirty_) build(false);
    return mesh_;
}

void Navigation::rebuild() { build(true); }

namespace {

// Every number the mesh is built from, in order, so that two builds from the same inputs are
// seen to be the same by comparing two lists.
void append(std::vector<float>& out, Vec3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }

// A rectangle gives 12 numbers, a shape 23, and each of the two shape lists its count: one
// rectangle and one blocker make 37. The order counts too, so the same shapes found in another
// order compare as different and cause a build.
std::vector<float> inputs_of(const std::vector<WalkableRect>& rects,
                             const std::vector<WorldShape>& blockers,
                             const std::vector<WorldShape>& scenery) {
    std::vector<float> out;
    out.reserve(rects.size() * 12 + (blockers.size() + scenery.size()) * 23 + 2);
    for (const WalkableRect& r : rects) {
        append(out, r.center);
        append(out, r.x_axis);
        append(out, r.z_axis);
        out.insert(out.end(), {r.half_x, r.half_z, static_cast<float>(r.kind)});
    }
    for (const auto* list : {&blockers, &scenery}) {
        out.push_back(static_cast<float>(list->size()));  // where blockers end and scenery begins
        for (const WorldShape& w : *list) {
            out.push_back(static_cast<float>(w.kind));
            append(out, w.center);
            for (const Vec3& axis : w.axis) append(out, axis);
            append(out, w.half);
            out.push_back(w.radius);
            append(out, w.a);
            append(out, w.b);
        }
    }
    return out;
}

}  // namespace

void Navigation::build(bool force) const {
    dirty_ = false;
    // Goes up even when the old mesh is kept below, so a new serial does not prove that the
    // polygons differ.
    ++serial_;
    std::vector<WalkableRect> rects;
    for (const NavArea* area : areas_) {
        const int index = area_from_name(area->area);
        if (index < 0) continue;
        const Frame f = world_frame(area->object());
        // The area's size.y runs along z. A mirrored scale is made positive: size 10 by 4 under
        // scale (-2, 1, 3) gives half sizes 10 and 6.
        WalkableRect r{f.position,
                       glm::normalize(f.rotation * kRight),
                       glm::normalize(f.rotation * kForward),
                       std::fabs(f.scale.x * area->size.x) * 0.5f,
                       std::fabs(f.scale.z * area->size.y) * 0.5f,
                       index};
        const bool finite = std::isfinite(r.center.x) && std::isfinite(r.center.y) &&
                            std::isfinite(r.center.z) && std::isfinite(r.half_x) &&
                            std::isfinite(r.half_z);
        if (!finite || !(r.half_x > 0) || !(r.half_z > 0)) {
            log("navigation: the walkable area on \"", area->object().name(),
                "\" has no size and is left out");
            continue;
        }
        rects.push_back(r);
    }
    std::vector<WorldShape> blockers;
    for (const Collider* c : world_->scene().find_all<Collider>()) {
        if (blocks(*c)) blockers.push_back(c->world_shape());
    }
    std::vector<WorldShape> scenery;
    for (const Scatter* s : world_->scene().find_all<Scatter>()) {
        if (!s->blocks_walking || !s->active_and_enabled()) continue;
        const std::vector<WorldShape> pieces = s->footprints();
        scenery.insert(scenery.end(), pieces.begin(), pieces.end());
    }
    // Refreshed before the early return below, because a scene loaded again can give equal inputs
    // and yet have new terrain objects, which relief() needs.
    terrains_.clear();
    for (const Terrain* t : terrains_of(*world_)) {
        terrains_.emplace_back(const_cast<Terrain*>(t));
        add_steep_cells(*t, scenery);
    }
    std::vector<float> inputs = inputs_of(rects, blockers, scenery);
    // Equal inputs keep the mesh only if the last build made one. After a build without polygons
    // the work is done again, and the message below may be logged again.
    if (!force && built_ && inputs == built_from_) return;
    built_from_ = std::move(inputs);
    built_ = mesh_.build(rects, blockers, scenery);
    if (built_ || agents_.empty()) return;
    if (rects.empty()) {
        log("navigation: \"", world_->scene().name(),
            "\" has no walkable ground; its agents stand still");
    } else {
        log("navigation: nothing in \"", world_->scene().name(),
            "\" is walkable, what blocks covers all its ground; its agents stand still");
    }
}

float Navigation::relief(float x, float z) const {
    // Called for its effect: a pending build fills terrains_. Where terrains overlap, the first in
    // the list that covers the point answers, and one destroyed since the build is skipped.
    mesh();
    for (const Ref<Terrain>& t : terrains_) {
        if (t && t->covers(x, z)) return t->relief_at(x, z);
    }
    return 0;
}

std::optional<Vec3> Navigation::sample_position(Vec3 world_near, float max_distance,
                                                std::uint32_t area_mask) const {
    // Written as a negation so that NaN is turned away along with negative reaches; 0 is allowed.
    if (!(max_distance >= 0)) return std::nullopt;
    const NavMesh& m = mesh();
    const Vec3 near = flatten(world_near);
    // With a reach of 2, a point 1.9 off along both x and z lies in the box but about 2.69 away,
    // so the test below refuses it. Distances are taken on the flat mesh, without the terrain's
    // relief.
    const auto spot = std::isfinite(max_distance) && max_distance < 1e6f
                          ? m.nearest(near, Vec3(max_distance), area_mask)
                          : m.nearest_anywhere(near, area_mask);
    // The search is a box; the reach is a ball.
    if (!spot || distance(spot->point, near) > max_distance) return std::nullopt;
    return lift(spot->point);
}

PathStatus Navigation::plan(Vec3 world_from, Vec3 world_to, std::uint32_t area_mask,
                            std::vector<Vec3>& corners) const {
    corners.clear();
    const Vec3 from = flatten(world_from);
    const auto start = mesh().nearest(from, Vec3(kPlacementReach), area_mask);
    if (!start || distance(start->point, from) > kPlacementReach) return PathStatus::Invalid;
    const PathStatus status = plan_on_mesh(*start, flatten(world_to), area_mask, corners);
    // Only the corners are raised, so the straight leg between two of them need not follow a hill.
    for (Vec3& corner : corners) corner = lift(corner);
    return status;
}

PathStatus Navigation::plan(NavMesh::Spot start, Vec3 world_to, std::uint32_t area_mask,
                            std::vector<Vec3>& corners) const {
    const PathStatus status = plan_on_mesh(start, flatten(world_to), area_mask, corners);
    for (Vec3& corner : corners) corner = lift(corner);
    return status;
}

PathStatus Navigation::plan_on_mesh(NavMesh::Spot start, Vec3 to, std::uint32_t area_mask,
                                    std::vector<Vec3>& corners) const {
    corners.clear();
    const NavMesh& m = mesh();
    // The end is sought over the whole mesh, so this fails only when the mask has no ground at
    // all; a far destination gives Partial instead.
    const auto end = m.nearest_anywhere(to, area_mask);
    if (!end) return PathStatus::Invalid;
    bool partial = false;
    if (!m.path(start, *end, area_mask, corners, partial)) return PathStatus::Invalid;
    const Vec3 last = corners.back();
    // Distance along the ground and height are judged apart: an end 0.2 aside and 1.5 below still
    // counts as Complete, one 0.3 aside is Partial.
    const float along = glm::length(Vec2(last.x - to.x, last.z - to.z));
    if (along > kArrivalTolerance || std::fabs(last.y - to.y) > kPlacementReach) partial = true;
    return partial ? PathStatus::Partial : PathStatus::Complete;
}

void Navigation::simulate(float delta) {
    if (agents_.empty()) return;
    // Done before the loop so that a pending build does not fall in the middle of the agents'
    // moves. Without agents the build waits for the first query.
    mesh();
    [[maybe_unused]] const std::size_t agents = agents_.size();
    // Agents only move their own objects, so the list cannot change meanwhile.
    for (NavAgent* agent : agents_) agent->advance(delta);
    HUNT_ASSERT(agents_.size() == agents, "an agent came or went while the agents walked");
}

}  // namespace host
