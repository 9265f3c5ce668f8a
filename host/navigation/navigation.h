#pragma once
// The navigation stand-in: one per world. The walkable ground is the union of
// the rectangles that NavArea components lay out in the scene; each has an
// area kind, and kinds are bits of a 32-bit mask. Agents (host/navigation/nav_agent.h)
// move every frame, in System::simulate, staying on the kinds their mask
// allows.
//
// Paths come from plan(): today a straight line to the walkable point nearest
// the destination, with every step kept on the walkable ground, so an agent
// slides along the edge of a gap instead of crossing it (it can stall in a
// concave corner). A navigation-mesh library can replace plan() and the
// nearest-point search without changing the agent's interface.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"
#include "host/core/world.h"

namespace host {

class Component;
class NavArea;
class NavAgent;

inline constexpr int kAreaKinds = 32;
inline constexpr std::uint32_t kAllAreas = 0xffffffffu;
// The mask of one area kind: bit (index mod 32), so the index -1 of an
// unknown name gives bit 31.
std::uint32_t area_bit(int index);

class Navigation : public System {
public:
    explicit Navigation(World& world);

    // The index of an area kind, or -1 for a name no area uses. "Default" is 0.
    int area_from_name(std::string_view name) const;
    // Gives a new kind the next index; -1 (and logged) once all 32 are taken.
    int define_area(std::string_view name);
    const std::vector<std::string>& area_names() const { return names_; }

    // The walkable point nearest `near` within max_distance on the kinds in
    // area_mask; empty when there is none.
    std::optional<Vec3> sample_position(Vec3 near, float max_distance,
                                        std::uint32_t area_mask) const;
    // The corners from `from` to the walkable point nearest `to`, the last one
    // being the end; false when either end has no walkable ground near it.
    bool plan(Vec3 from, Vec3 to, std::uint32_t area_mask, std::vector<Vec3>& corners) const;

    std::size_t agent_count() const { return agents_.size(); }
    std::size_t area_count() const { return areas_.size(); }

    void simulate(float delta) override;

    // Plumbing for areas and agents.
    void add(NavArea& area);
    void remove(NavArea& area);
    void add(NavAgent& agent);
    void remove(NavAgent& agent);

    // How far above or beside the walkable ground an agent may stand and still be on it.
    static constexpr float kPlacementReach = 2;

private:
    struct Rect {
        Vec3 center;
        Vec3 x_axis, z_axis;
        float half_x, half_z;
        std::uint32_t bit;
    };
    void rebuild() const;

    World* world_;
    std::vector<std::string> names_{"Default"};
    std::vector<NavArea*> areas_;
    std::vector<NavAgent*> agents_;
    mutable std::vector<Rect> rects_;
    mutable std::uint64_t built_frame_ = UINT64_MAX;
    mutable bool dirty_ = true;
};

// The current world's navigation.
Navigation& navigation();
// The navigation of the world the component's object lives in; null in a world without one.
Navigation* navigation_of(const Component& component);

}  // namespace host
