#include "host/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/physics/shapes.h"
#include "host/scene/scene.h"

namespace host {
namespace {

const RegisterSystem<Navigation> register_navigation;

template <class T>
void erase_one(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

std::uint32_t area_bit(int index) { return 1u << (static_cast<unsigned>(index) & 31u); }

Navigation& navigation() { return *World::current().system<Navigation>(); }

Navigation* navigation_of(const Component& component) {
    return component.object().scene().world().system<Navigation>();
}

Navigation::Navigation(World& world) : world_(&world) {}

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

void Navigation::add(NavArea& area) {
    define_area(area.area);
    areas_.push_back(&area);
    dirty_ = true;
}

void Navigation::remove(NavArea& area) {
    erase_one(areas_, &area);
    dirty_ = true;
}

void Navigation::add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

void Navigation::remove(NavAgent& agent) { erase_one(agents_, &agent); }

void Navigation::rebuild() const {
    // Areas rarely move, but nothing stops a script from moving one: the
    // rectangles are taken afresh once a frame.
    const std::uint64_t frame = world_->time().frame;
    if (!dirty_ && built_frame_ == frame) return;
    rects_.clear();
    for (const NavArea* area : areas_) {
        const int index = area_from_name(area->area);
        if (index < 0) continue;
        const Frame f = world_frame(area->object());
        rects_.push_back({f.position, f.rotation * kRight, f.rotation * kForward,
                          std::fabs(f.scale.x * area->size.x) * 0.5f,
                          std::fabs(f.scale.z * area->size.y) * 0.5f, area_bit(index)});
    }
    built_frame_ = frame;
    dirty_ = false;
}

std::optional<Vec3> Navigation::sample_position(Vec3 near, float max_distance,
                                                std::uint32_t area_mask) const {
    rebuild();
    std::optional<Vec3> best;
    float best_distance = std::numeric_limits<float>::max();
    for (const Rect& r : rects_) {
        if (!(r.bit & area_mask)) continue;
        const Vec3 rel = near - r.center;
        const float x = std::clamp(glm::dot(rel, r.x_axis), -r.half_x, r.half_x);
        const float z = std::clamp(glm::dot(rel, r.z_axis), -r.half_z, r.half_z);
        const Vec3 point = r.center + r.x_axis * x + r.z_axis * z;
        const float d = distance(point, near);
        if (d <= max_distance && d < best_distance) {
            best_distance = d;
            best = point;
        }
    }
    return best;
}

bool Navigation::plan(Vec3 from, Vec3 to, std::uint32_t area_mask,
                      std::vector<Vec3>& corners) const {
    corners.clear();
    if (!sample_position(from, kPlacementReach, area_mask)) return false;
    const auto end = sample_position(to, std::numeric_limits<float>::max(), area_mask);
    if (!end) return false;
    corners.push_back(*end);
    return true;
}

void Navigation::simulate(float delta) {
    // Agents only move their own objects, so the list cannot change meanwhile.
    for (NavAgent* agent : agents_) agent->advance(delta);
}

}  // namespace host
