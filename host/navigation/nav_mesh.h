#pragma once
// The navigation mesh of one scene: convex polygons over the walkable
// rectangles, with holes where something blocks, built in one go and then
// only queried. Pure geometry: it knows nothing of scenes, objects or agents.
//
// Building (build()):
// - The ground is cut into square tiles on a grid. A tile whose ground is
//   flat, axis-aligned rectangles that neither touch nor overlap, with nothing
//   blocking near it, becomes those rectangles' pieces as they are, exact to
//   the millimetre; open plains cost next to nothing. Every other tile (a
//   slope, a turned rectangle, two kinds meeting, an obstacle) is voxelised
//   at kCell and traced into polygons, so its edges are good to about a cell;
//   heights are taken back from the rectangles' own planes.
// - What blocks is carved out together with a margin of kAgentRadius, so an
//   agent's centre on the mesh keeps its body clear; the outer edges of the
//   ground are not pulled in (an agent walks right up to them). The carved
//   footprint is the shape's outline on the ground widened by the margin,
//   drawn outside its circles as octagons (a box: the hull of octagons round
//   its corners).
// - Scenery (build()'s third list: trees, rocks) is carved with the same
//   footprint (its octagons turned an eighth, sides along x and z), but a
//   tile otherwise taken as it is stays so: its rectangles are cut into a
//   grid on the footprints' corners, and a cell keeps the part outside the
//   one footprint side crossing it; a cell that two sides of one footprint
//   cross is left out whole. So scenery takes at least its footprint and at
//   most the few grid cells round its outline, and hundreds of trees cost no
//   voxelising. Whole cells along a rectangle's sides are joined three at a
//   time, since the library links an edge to at most four polygons beyond
//   it (and a tile to two per side edge in all); a cut tile with more pieces
//   than that along one side is entered from the plain tile beside it
//   through the few it links. The rest of that side is a seam linked from
//   the cut side only, which the library's own walks misread: path() and
//   move() see through it (below). Where a tile is voxelised anyway (a collider, a slope),
//   scenery is carved in its voxels like any blocker.
// - Where rectangles of two kinds overlap at the same height, the kind with
//   the higher index wins.
// - Tiles grow (and cells with them) when a scene is so large that the grid
//   would run out of tile numbers, so any input builds in bounded time.
//
// Kinds and masks: a polygon carries its kind as its area type, and a flag
// bit per kind for the query filter. There are 16 flag bits, so kinds 15 to
// 31 share the last one: a mask that allows any of them allows them all.
//
// Queries never move anything; their buffers live in the mesh, so it is not
// for use from two threads at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/physics/shapes.h"

namespace host {

// A walkable rectangle in world space.
struct WalkableRect {
    Vec3 center{0};
    Vec3 x_axis{1, 0, 0};  // unit
    Vec3 z_axis{0, 0, 1};  // unit
    float half_x = 0;
    float half_z = 0;
    int kind = 0;  // 0..31
};

using PolyRef = std::uint32_t;

struct NavMeshStats {
    int tiles = 0;        // tiles with any polygon
    int exact_tiles = 0;  // of which were taken from the rectangles as they are
    int polygons = 0;
    double build_ms = 0;  // wall time of the last build
};

class NavMesh {
public:
    static constexpr float kAgentRadius = 0.5f;  // clearance kept from what blocks
    static constexpr float kAgentHeight = 2;     // headroom an agent needs
    static constexpr float kClimb = 0.5f;        // step height between neighbouring cells
    static constexpr float kCell = 0.25f;        // voxel size, world units, at the base tile size
    static constexpr float kTile = 32;           // base tile side, world units

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. False when no polygon came out of it (nothing to
    // walk on, or everything blocked); the mesh is then empty.
    // `scenery` blocks like `blockers`, with the same clearance, but never
    // makes a tile voxelised by itself (see the header comment).
    bool build(const std::vector<WalkableRect>& rects, const std::vector<WorldShape>& blockers,
               const std::vector<WorldShape>& scenery = {});
    bool empty() const;
    const NavMeshStats& stats() const { return stats_; }
    int builds() const { return builds_; }  // calls of build() so far

    struct Spot {
        Vec3 point{0};
        PolyRef poly = 0;
    };
    // The point of the mesh nearest `near` inside the box of these half sizes,
    // on the kinds of the mask; empty when there is none.
    std::optional<Spot> nearest(Vec3 near, Vec3 half_extents, std::uint32_t mask) const;
    // The nearest point by growing boxes, up to the whole mesh.
    std::optional<Spot> nearest_anywhere(Vec3 near, std::uint32_t mask) const;
    // The most corners a path is given.
    static constexpr int kMaxCorners = 64;

    // The corners of the shortest path from `from` (on `from_poly`) toward
    // `to` (on `to_poly`), the last corner being its end. When `to` cannot be
    // reached the path ends at the reachable point nearest it and `partial`
    // is set. False when no path could be made at all. Where the straight
    // line between them stays on the mesh the path is that one leg, even
    // across a seam whose polygons the search would have to go round.
    bool path(Spot from, Spot to, std::uint32_t mask, std::vector<Vec3>& corners,
              bool& partial) const;
    // Whether the straight line from `from` to `to` keeps on the mesh all the
    // way, crossing no edge with nothing beyond it.
    bool clear_line(Spot from, Spot to, std::uint32_t mask) const;

    // Walks from `from` on its polygon toward `to`, staying on the mesh:
    // blocked by an edge, it slides along it. The height is the mesh's. It
    // never ends farther from `from` than `to` is (give or take kMoveSlack):
    // an answer of the library's that would (it misreads a seam, above) is
    // refused and counted; the step then ends on the ground right under `to`
    // when the straight line there is clear (clear_line), otherwise where it
    // started.
    Spot move(Spot from, Vec3 to, std::uint32_t mask) const;
    static constexpr float kMoveSlack = 0.01f;
    // Answers of the library's that move() refused, since the mesh was made.
    std::uint64_t move_faults() const;

    // The first way in which the mesh does not hold together (a polygon
    // whose corner or neighbour is out of range, a link to nothing, a link
    // not answered from the other side), or empty when it does. Builds check
    // it when the build checks contracts.
    std::string validate() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavMeshStats stats_;
    int builds_ = 0;
};

// The query flag of a kind, and the flags a mask of kinds allows.
std::uint16_t nav_flag(int kind);
std::uint16_t nav_flags(std::uint32_t mask);

}  // namespace host
