#pragma once
// Navigation: one per world. The walkable ground is the union of the
// rectangles that NavArea components lay out in the scene; each has an area
// kind, and kinds are bits of a 32-bit mask. Agents (host/navigation/nav_agent.h)
// move every frame, in System::simulate, staying on the kinds their mask
// allows.
//
// The ground becomes a navigation mesh (host/navigation/nav_mesh.h) the first
// time anything needs it after the areas changed: in play, the first frame
// after a scene loads, once every object of the scene is there. What blocks
// is cut out of it:
// - every enabled, solid box, sphere and capsule collider on an active object
//   that nothing moves (no body, character mover, agent or path mover on it
//   or above it);
// - the footprint of every piece of an enabled Scatter that blocks_walking on
//   an active object (trees, rocks: host/looks/scatter.h), which has no
//   collider and blocks nothing but walking.
// Both are carved with the same agent clearance. Colliders and scatters that
// appear or move later, and areas moved after the build, do not change the
// mesh; adding, removing or re-enabling an area rebuilds it (rebuild() does it
// on demand).
//
// Agents avoid the static world only, not each other: a crowd simulation
// costs about 9 µs per agent per frame, and the game's budget for 2,000
// animals is 2 ms a frame in all. Two animals whose paths cross may pass
// through each other.
//
// Relief: over a Terrain (host/terrain/terrain.h) the mesh is built on the terrain's base, flat,
// with the cells too steep to walk cut out like scenery, and every point going in or out is
// moved by the relief there: points given are taken down onto the base (flatten) and points
// answered are raised onto the ground (lift). So agents walk on the terrain's surface, up and
// down its hills, and an agent's place on the mesh (its NavMesh::Spot) is on the base.
//
// Bad ground never stops a scene: rectangles without size are left out (one
// log line each), and a scene whose agents find nothing walkable says so once
// while they stand still.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"
#include "host/core/ref.h"
#include "host/core/world.h"
#include "host/navigation/nav_mesh.h"

namespace host {

class Component;
class Terrain;
class NavArea;
class NavAgent;

inline constexpr int kAreaKinds = 32;
inline constexpr std::uint32_t kAllAreas = 0xffffffffu;
// The mask of one area kind: bit (index mod 32), so the index -1 of an
// unknown name gives bit 31.
std::uint32_t area_bit(int index);

// How a path came out.
enum class PathStatus : unsigned char {
    None,      // no path asked for, or it was reset
    Complete,  // it ends on the destination (the walkable point under or beside it)
    Partial,   // the destination cannot be reached: it ends at the reachable point nearest it
    Invalid,   // no path: the start is off the walkable ground of the mask
};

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
    // The corners of the shortest walkable way from `from` toward `to`, the
    // last one being its end: `to`'s walkable point, or, when that cannot be
    // reached, the reachable point nearest it (Partial). Invalid (and no
    // corners) when `from` is more than kPlacementReach from the ground.
    PathStatus plan(Vec3 from, Vec3 to, std::uint32_t area_mask, std::vector<Vec3>& corners) const;
    // The same from a place already found on the mesh.
    PathStatus plan(NavMesh::Spot from, Vec3 to, std::uint32_t area_mask,
                    std::vector<Vec3>& corners) const;

    // The mesh, built first when the areas changed since the last build. A build whose ground
    // and blockers are exactly those of the mesh it would replace (the same scene loaded again,
    // as every level start loads the play scene) keeps that mesh.
    const NavMesh& mesh() const;
    // Builds the mesh again now, from the scene as it is.
    void rebuild();  // always builds, whatever the last build was made of
    // Counts the builds, so agents know when their place on the mesh is stale.
    std::uint64_t mesh_serial() const { return serial_; }

    // The terrain's height above its base at (x, z), 0 where there is no terrain; and a point
    // moved between the ground and the flat mesh under it.
    float relief(float x, float z) const;
    Vec3 lift(Vec3 on_mesh) const { return on_mesh + Vec3(0, relief(on_mesh.x, on_mesh.z), 0); }
    Vec3 flatten(Vec3 world) const { return world - Vec3(0, relief(world.x, world.z), 0); }
    // plan() between points already on the flat mesh, corners left on it.
    PathStatus plan_on_mesh(NavMesh::Spot from, Vec3 to, std::uint32_t area_mask,
                            std::vector<Vec3>& corners) const;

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
    // A path's end this far (along the ground) from the destination still reaches it.
    static constexpr float kArrivalTolerance = NavMesh::kCell;

private:
    void build(bool force) const;

    World* world_;
    std::vector<std::string> names_{"Default"};
    std::vector<NavArea*> areas_;
    std::vector<NavAgent*> agents_;
    mutable NavMesh mesh_;
    mutable bool dirty_ = true;
    mutable std::uint64_t serial_ = 0;
    mutable std::vector<float> built_from_;       // what the mesh was built from, number by number
    mutable bool built_ = false;                  // the last build made a mesh
    mutable std::vector<Ref<Terrain>> terrains_;  // found by the last build
};

// The current world's navigation.
Navigation& navigation();
// The navigation of the world the component's object lives in; null in a world without one.
Navigation* navigation_of(const Component& component);

}  // namespace host
