#include "host/navigation/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "host/core/check.h"

namespace host {
namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxVisited = 16;
constexpr int kQueryNodes = 4096;
constexpr int kTileCells = 128;   // voxels along a tile's side at any tile size
constexpr int kBorderCells = 3;   // voxels beyond the tile, so its edges match its neighbours'
constexpr int kMaxTileBits = 12;  // references are 32-bit: tile + polygon bits <= 22
constexpr int kVertsPerPoly = 6;
constexpr float kEps = 1e-4f;
constexpr unsigned short kNoVertex = 0xffff;
// A polygon edge with nothing beyond it, and the edges on each side of a tile
// (Recast's numbering: x-, z+, x+, z-).
constexpr unsigned short kSolidEdge = 0xffff;
constexpr unsigned short kPortal[4] = {0x8000 | 0, 0x8000 | 1, 0x8000 | 2, 0x8000 | 3};

struct Box2 {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool overlaps(const Box2& o, float margin = 0) const {
        return x0 <= o.x1 + margin && o.x0 <= x1 + margin && z0 <= o.z1 + margin &&
               o.z0 <= z1 + margin;
    }
};

// A rectangle ready for tiling.
struct Prepared {
    WalkableRect rect;
    Vec3 corner[4];
    Vec3 normal{0, 1, 0};
    Box2 box;  // around it, in x and z
    float ymin = 0, ymax = 0;
    bool exact = false;  // horizontal with its sides along x and z: box is the rectangle itself
};

// What blocks, as Recast marks it: a convex footprint already widened by the
// agent's radius, between two heights.
struct Carving {
    std::vector<float> footprint;  // x, y, z per corner
    Box2 box;
    float bottom = 0, top = 0;
    bool scenery = false;  // may be cut out of a tile taken as it is (cut_piece)
};

// A flat, axis-aligned piece of a rectangle inside one tile.
struct Piece {
    Box2 box;
    float y = 0;
    int kind = 0;
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Prepared prepare(const WalkableRect& r) {
    Prepared p;
    p.rect = r;
    const Vec3 x = r.x_axis * r.half_x;
    const Vec3 z = r.z_axis * r.half_z;
    p.corner[0] = r.center - x - z;
    p.corner[1] = r.center - x + z;
    p.corner[2] = r.center + x + z;
    p.corner[3] = r.center + x - z;
    p.normal = glm::cross(r.z_axis, r.x_axis);
    if (p.normal.y < 0) p.normal = -p.normal;
    p.box = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    p.ymin = std::numeric_limits<float>::max();
    p.ymax = std::numeric_limits<float>::lowest();
    for (const Vec3& c : p.corner) {
        p.box.x0 = std::min(p.box.x0, c.x);
        p.box.z0 = std::min(p.box.z0, c.z);
        p.box.x1 = std::max(p.box.x1, c.x);
        p.box.z1 = std::max(p.box.z1, c.z);
        p.ymin = std::min(p.ymin, c.y);
        p.ymax = std::max(p.ymax, c.y);
    }
    const auto along = [](Vec3 axis) {
        return std::fabs(axis.y) < kEps &&
               (std::fabs(std::fabs(axis.x) - 1) < kEps || std::fabs(std::fabs(axis.z) - 1) < kEps);
    };
    p.exact = along(r.x_axis) && along(r.z_axis);
    return p;
}

// The height of a rectangle's plane at (x, z), when (x, z) lies on it give or
// take `margin`.
std::optional<float> height_on(const Prepared& p, float x, float z, float margin) {
    if (std::fabs(p.normal.y) < 1e-3f) return std::nullopt;
    const Vec3& c = p.rect.center;
    const float y = c.y - (p.normal.x * (x - c.x) + p.normal.z * (z - c.z)) / p.normal.y;
    const Vec3 rel = Vec3(x, y, z) - c;
    if (std::fabs(glm::dot(rel, p.rect.x_axis)) > p.rect.half_x + margin) return std::nullopt;
    if (std::fabs(glm::dot(rel, p.rect.z_axis)) > p.rect.half_z + margin) return std::nullopt;
    return y;
}

float cross2(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of points in the ground plane.
std::vector<Vec2> hull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    std::vector<Vec2> out(points.size() * 2);
    std::size_t k = 0;
    for (const Vec2& p : points) {
        while (k >= 2 && cross2(out[k - 2], out[k - 1], p) <= 0) --k;
        out[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross2(out[k - 2], out[k - 1], points[i]) <= 0) --k;
        out[k++] = points[i];
    }
    out.resize(k - 1);
    return out;
}

// Points around a circle of radius r, drawn outside it so the octagon holds it;
// `square` turns the octagon by an eighth of a turn so four of its sides lie
// along x and z (fewer grid lines when scenery is cut from a plain tile).
void ring(std::vector<Vec2>& out, Vec2 centre, float r, bool square = false) {
    const float reach = r / std::cos(glm::pi<float>() / 8);
    const float turn = square ? glm::pi<float>() / 8 : 0.f;
    for (int i = 0; i < 8; ++i) {
        const float a = glm::pi<float>() / 4 * static_cast<float>(i) + turn;
        out.push_back(centre + Vec2(std::cos(a), std::sin(a)) * reach);
    }
}

std::optional<Carving> carving(const WorldShape& s, bool scenery = false) {
    std::vector<Vec2> points;
    const auto flat = [](Vec3 v) { return Vec2(v.x, v.z); };
    switch (s.kind) {
        case WorldShape::Kind::Box:
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner = s.center + s.axis[0] * (i & 1 ? s.half.x : -s.half.x) +
                                    s.axis[1] * (i & 2 ? s.half.y : -s.half.y) +
                                    s.axis[2] * (i & 4 ? s.half.z : -s.half.z);
                ring(points, flat(corner), NavMesh::kAgentRadius, scenery);
            }
            break;
        case WorldShape::Kind::Sphere:
            ring(points, flat(s.center), s.radius + NavMesh::kAgentRadius, scenery);
            break;
        case WorldShape::Kind::Capsule:
            ring(points, flat(s.a), s.radius + NavMesh::kAgentRadius, scenery);
            ring(points, flat(s.b), s.radius + NavMesh::kAgentRadius, scenery);
            break;
        case WorldShape::Kind::Plane:
        case WorldShape::Kind::Ground:
            return std::nullopt;  // ground, not an obstacle
    }
    const Aabb box = bounding_box(s);
    if (!finite(box.min) || !finite(box.max)) return std::nullopt;
    Carving c;
    c.scenery = scenery;
    c.bottom = box.min.y;
    c.top = box.max.y;
    c.box = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vec2& p : hull(std::move(points))) {
        c.footprint.insert(c.footprint.end(), {p.x, c.bottom, p.y});
        c.box.x0 = std::min(c.box.x0, p.x);
        c.box.z0 = std::min(c.box.z0, p.y);
        c.box.x1 = std::max(c.box.x1, p.x);
        c.box.z1 = std::max(c.box.z1, p.y);
    }
    if (c.footprint.size() < 9) return std::nullopt;
    return c;
}

// Grid lines closer than this are taken as one, so no cell is a sliver.
constexpr float kGridMerge = 0.01f;
// The most cells a piece is cut into before its tile is voxelised instead.
constexpr std::size_t kMostCells = 2048;

// Where the line through a and b crosses x = at (or z = at when `along_z`):
// computed from the line alone, so two cells that share a side get the very
// same point.
Vec2 crossing(Vec2 a, Vec2 b, float at, bool along_x) {
    if (along_x) {
        const float t = (at - a.x) / (b.x - a.x);
        return {at, a.y + t * (b.y - a.y)};
    }
    const float t = (at - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), at};
}

// Keeps the part of the convex polygon on the outer side of the line a-b
// (outward: the sign of `outer`). Its points on grid lines stay on them.
// A convex cell of a cut piece: room for one corner more than a polygon takes.
struct Cell {
    std::array<Vec2, kVertsPerPoly + 2> at;
    std::size_t n = 0;
    std::size_t size() const { return n; }
    const Vec2& operator[](std::size_t i) const { return at[i]; }
    void push_back(Vec2 p) { at[n++] = p; }
    const Vec2* begin() const { return at.data(); }
    const Vec2* end() const { return at.data() + n; }
};

// Keys to values, cleared in no time; for the corners and sides of a tile.
class FlatMap {
public:
    void reset(std::size_t most) {
        std::size_t want = 16;
        while (want < most * 2) want *= 2;
        if (slots_.size() < want) slots_.assign(want, {});
        mask_ = want - 1;
        ++stamp_;
        if (stamp_ == 0) {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            stamp_ = 1;
        }
    }
    // The value under `key`, put there as `value` if there was none; and whether it was new.
    std::pair<std::uint32_t, bool> try_emplace(std::uint32_t key, std::uint32_t value) {
        std::size_t i = (key * 2654435761u) & mask_;
        while (slots_[i].stamp == stamp_) {
            if (slots_[i].key == key) return {slots_[i].value, false};
            i = (i + 1) & mask_;
        }
        slots_[i] = {key, value, stamp_};
        return {value, true};
    }

private:
    struct Slot {
        std::uint32_t key = 0, value = 0, stamp = 0;
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::uint32_t stamp_ = 0;
};

Cell keep_outside(const Cell& poly, Vec2 a, Vec2 b, float outer) {
    Cell out;
    const auto side = [&](Vec2 p) { return outer * cross2(a, b, p); };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 p = poly[i], r = poly[(i + 1) % poly.size()];
        const float dp = side(p), dr = side(r);
        if (dp >= -kEps) out.push_back(p);
        if (out.n > kVertsPerPoly) return {};
        if ((dp > kEps && dr < -kEps) || (dp < -kEps && dr > kEps)) {
            if (p.x == r.x) {
                out.push_back(crossing(a, b, p.x, true));
            } else if (p.y == r.y) {
                out.push_back(crossing(a, b, p.y, false));
            } else {
                const float t = dp / (dp - dr);
                out.push_back(p + t * (r - p));
            }
        }
    }
    return out;
}

// Whether the segment a-b passes through the inside of the box (not just
// along or across its edge).
bool through(Vec2 a, Vec2 b, const Box2& box) {
    const float lo[2] = {box.x0 + kEps, box.z0 + kEps}, hi[2] = {box.x1 - kEps, box.z1 - kEps};
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
        const float start = k == 0 ? a.x : a.y, step = (k == 0 ? b.x : b.y) - start;
        if (std::fabs(step) < 1e-9f) {
            if (start <= lo[k] || start >= hi[k]) return false;
            continue;
        }
        float e = (lo[k] - start) / step, x = (hi[k] - start) / step;
        if (e > x) std::swap(e, x);
        t0 = std::max(t0, e);
        t1 = std::min(t1, x);
        if (t0 >= t1) return false;
    }
    return true;
}

// A rectangle of flat ground with scenery's footprints cut out of it, as
// convex polygons of at most kVertsPerPoly corners in Recast's winding. The
// rectangle is cut into a grid on every footprint corner; a cell crossed by
// one side of a footprint keeps the part outside it, a cell crossed by more
// (or inside one) is dropped, so what is cut out is never less than the
// footprint and never more than the cells its outline passes through. False
// when the grid would be too large.
// The grid cut_piece lays over a piece: lines on every footprint corner,
// and per cell what is left of it.
class CutGrid {
public:
    CutGrid(const Box2& box, const std::vector<const Carving*>& cuts) : cuts_(cuts) {
        xs_ = {box.x0, box.x1};
        zs_ = {box.z0, box.z1};
        for (const Carving* c : cuts) add_outline(*c, box);
        merge_lines(xs_);
        merge_lines(zs_);
        columns_ = xs_.size() - 1;
        rows_ = zs_.size() - 1;
    }
    bool too_large() const { return columns_ * rows_ > kMostCells; }

    // Every cell, whole, cut by one footprint side, or left out.
    void cut_cells() {
        state_.assign(columns_ * rows_, kWhole);
        grid_.assign(columns_ * rows_, Cell{});
        for (std::size_t i = 0; i < columns_; ++i) {
            for (std::size_t j = 0; j < rows_; ++j) cut_cell(i, j);
        }
    }

    // Whole cells along the rectangle's sides are taken up to three at a time
    // (their inner side keeps the corners between them, so every neighbour
    // still shares a whole side): an outer edge in few pieces, since the
    // library links an edge of a tile to at most four beyond it.
    void join_sides(std::vector<Cell>& polys) {
        for (const std::size_t i : {std::size_t{0}, columns_ - 1}) {
            join_column(i, polys);
            if (columns_ == 1) break;
        }
        for (const std::size_t j : {std::size_t{0}, rows_ - 1}) {
            join_row(j, polys);
            if (rows_ == 1) break;
        }
    }

    // The cells not joined along a side.
    void rest(std::vector<Cell>& polys) const {
        for (std::size_t n = 0; n < grid_.size(); ++n) {
            if (state_[n] == kWhole || state_[n] == kCut) polys.push_back(grid_[n]);
        }
    }

private:
    enum : unsigned char { kDropped, kWhole, kCut, kJoined };

    void add_outline(const Carving& c, const Box2& box) {
        std::vector<Vec2> outline;
        float area = 0;
        for (std::size_t i = 0; i < c.footprint.size(); i += 3) {
            outline.emplace_back(c.footprint[i], c.footprint[i + 2]);
        }
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vec2 p = outline[i], r = outline[(i + 1) % outline.size()];
            area += p.x * r.y - r.x * p.y;
            if (p.x > box.x0 && p.x < box.x1) xs_.push_back(p.x);
            if (p.y > box.z0 && p.y < box.z1) zs_.push_back(p.y);
        }
        outlines_.push_back(std::move(outline));
        turns_.push_back(area > 0 ? -1.f : 1.f);  // cross2 > 0 inside a counter-clockwise outline
    }

    // Sorted, with lines closer than kGridMerge taken as one (the ends kept).
    static void merge_lines(std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        std::vector<float> kept{v.front()};
        for (float x : v) {
            if (x - kept.back() >= kGridMerge) kept.push_back(x);
        }
        if (kept.size() > 1 && v.back() - kept.back() < kGridMerge) kept.back() = v.back();
        if (kept.back() != v.back()) kept.push_back(v.back());
        v = std::move(kept);
    }

    std::size_t at(std::size_t i, std::size_t j) const {
        HUNT_ASSERT(i < columns_ && j < rows_, "a cut piece's cell out of its grid");
        return i * rows_ + j;
    }
    bool whole(std::size_t i, std::size_t j) const { return state_[at(i, j)] == kWhole; }

    void cut_cell(std::size_t i, std::size_t j) {
        const Box2 cell{xs_[i], zs_[j], xs_[i + 1], zs_[j + 1]};
        Cell poly;
        poly.push_back({cell.x0, cell.z0});
        poly.push_back({cell.x0, cell.z1});
        poly.push_back({cell.x1, cell.z1});
        poly.push_back({cell.x1, cell.z0});
        bool dropped = false;
        for (std::size_t k = 0; k < cuts_.size() && !dropped; ++k) {
            const Box2& b = cuts_[k]->box;
            if (!(b.x0 < cell.x1 - kEps && cell.x0 + kEps < b.x1 && b.z0 < cell.z1 - kEps &&
                  cell.z0 + kEps < b.z1)) {
                continue;
            }
            dropped = cut_by(k, cell, poly, state_[at(i, j)]);
        }
        if (dropped) state_[at(i, j)] = kDropped;
        grid_[at(i, j)] = poly;
    }

    // Cuts the cell by footprint k: true when nothing of it is left.
    bool cut_by(std::size_t k, const Box2& cell, Cell& poly, unsigned char& state) {
        const std::vector<Vec2>& o = outlines_[k];
        crossing_sides_.clear();
        for (std::size_t e = 0; e < o.size(); ++e) {
            if (through(o[e], o[(e + 1) % o.size()], cell)) {
                crossing_sides_.push_back(static_cast<int>(e));
            }
        }
        if (crossing_sides_.empty()) {
            const Vec2 middle{(cell.x0 + cell.x1) / 2, (cell.z0 + cell.z1) / 2};
            bool inside = true;
            for (std::size_t e = 0; e < o.size() && inside; ++e) {
                inside = turns_[k] * cross2(o[e], o[(e + 1) % o.size()], middle) < 0;
            }
            return inside;
        }
        if (crossing_sides_.size() > 1) return true;
        const auto e = static_cast<std::size_t>(crossing_sides_[0]);
        poly = keep_outside(poly, o[e], o[(e + 1) % o.size()], turns_[k]);
        state = kCut;
        return poly.size() < 3 || poly.size() > kVertsPerPoly;
    }

    void join_column(std::size_t i, std::vector<Cell>& polys) {
        for (std::size_t j = 0; j < rows_;) {
            if (!whole(i, j)) {
                ++j;
                continue;
            }
            std::size_t k = 1;
            while (k < 3 && j + k < rows_ && whole(i, j + k)) ++k;
            Cell c;
            if (i == 0) {
                c.push_back({xs_[0], zs_[j]});
                c.push_back({xs_[0], zs_[j + k]});
                for (std::size_t t = j + k + 1; t-- > j;) c.push_back({xs_[1], zs_[t]});
            } else {
                for (std::size_t t = j; t <= j + k; ++t) c.push_back({xs_[i], zs_[t]});
                c.push_back({xs_[i + 1], zs_[j + k]});
                c.push_back({xs_[i + 1], zs_[j]});
            }
            for (std::size_t t = j; t < j + k; ++t) state_[at(i, t)] = kJoined;
            polys.push_back(c);
            j += k;
        }
    }

    void join_row(std::size_t j, std::vector<Cell>& polys) {
        for (std::size_t i = 1; i + 1 < columns_;) {
            if (!whole(i, j)) {
                ++i;
                continue;
            }
            std::size_t k = 1;
            while (k < 3 && i + k + 1 < columns_ && whole(i + k, j)) ++k;
            Cell c;
            if (j == 0) {
                c.push_back({xs_[i], zs_[0]});
                for (std::size_t t = i; t <= i + k; ++t) c.push_back({xs_[t], zs_[1]});
                c.push_back({xs_[i + k], zs_[0]});
            } else {
                c.push_back({xs_[i], zs_[j]});
                c.push_back({xs_[i], zs_[j + 1]});
                c.push_back({xs_[i + k], zs_[j + 1]});
                for (std::size_t t = i + k; t > i; --t) c.push_back({xs_[t], zs_[j]});
            }
            for (std::size_t t = i; t < i + k; ++t) state_[at(t, j)] = kJoined;
            polys.push_back(c);
            i += k;
        }
    }

    const std::vector<const Carving*>& cuts_;
    std::vector<float> xs_, zs_;
    std::vector<std::vector<Vec2>> outlines_;
    std::vector<float> turns_;
    std::size_t columns_ = 0, rows_ = 0;
    std::vector<unsigned char> state_;
    std::vector<Cell> grid_;
    std::vector<int> crossing_sides_;
};

// A rectangle of flat ground with scenery's footprints cut out of it, as
// convex polygons of at most kVertsPerPoly corners in Recast's winding. The
// rectangle is cut into a grid on every footprint corner; a cell crossed by
// one side of a footprint keeps the part outside it, a cell crossed by more
// (or inside one) is dropped, so what is cut out is never less than the
// footprint and never more than the cells its outline passes through. False
// when the grid would be too large.
bool cut_piece(const Box2& box, const std::vector<const Carving*>& cuts, std::vector<Cell>& polys) {
    CutGrid grid(box, cuts);
    if (grid.too_large()) return false;
    grid.cut_cells();
    grid.join_sides(polys);
    grid.rest(polys);
    return true;
}

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

std::uint16_t nav_flag(int kind) {
    return static_cast<std::uint16_t>(1u << std::clamp(kind, 0, 15));
}

std::uint16_t nav_flags(std::uint32_t mask) {
    return static_cast<std::uint16_t>((mask & 0x7fffu) | ((mask >> 15) ? 0x8000u : 0u));
}

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    Vec3 lower{0}, upper{0};  // bounds of the walkable ground

    // Build state.
    float tile = kTile, cell = kCell, cell_height = 0.1f;
    Vec3 origin{0};
    int max_polys = 0;
    std::vector<Prepared> rects;
    std::vector<Carving> carvings;
    std::vector<std::vector<int>> near_tile;  // per tile, the carvings within its border
    std::vector<Cell> scratch_cells;
    FlatMap corner_index, side_owner;
    int tiles_x = 0;
    rcContext context{false};
    std::uint64_t move_faults = 0;  // kept across builds

    std::optional<NavMesh::Spot> ground_at(Vec3 at, const dtQueryFilter& f) const;

    ~Impl() { reset(); }
    void reset() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }

    Box2 tile_box(int ix, int iz) const {
        const float x = origin.x + tile * static_cast<float>(ix);
        const float z = origin.z + tile * static_cast<float>(iz);
        return {x, z, x + tile, z + tile};
    }

    bool add(const dtNavMeshCreateParams& params) {
        unsigned char* data = nullptr;
        int size = 0;
        auto& p = const_cast<dtNavMeshCreateParams&>(params);
        if (!dtCreateNavMeshData(&p, &data, &size)) return false;
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return false;
        }
        return true;
    }

    // The rectangles with a size and the shapes with a footprint, ready for tiling.
    void take_inputs(const std::vector<WalkableRect>& in_rects,
                     const std::vector<WorldShape>& blockers,
                     const std::vector<WorldShape>& scenery) {
        rects.clear();
        carvings.clear();
        for (const WalkableRect& r : in_rects) {
            if (!finite(r.center) || !finite(r.x_axis) || !finite(r.z_axis) ||
                !(r.half_x > 0 && r.half_z > 0) || !std::isfinite(r.half_x * r.half_z) ||
                r.kind < 0 || r.kind > 31) {
                continue;
            }
            rects.push_back(prepare(r));
        }
        for (const WorldShape& s : blockers) {
            if (auto c = carving(s)) carvings.push_back(std::move(*c));
        }
        for (const WorldShape& s : scenery) {
            if (auto c = carving(s, true)) carvings.push_back(std::move(*c));
        }
    }

    // The bounds, the tile and cell sizes and the origin for the rectangles;
    // the tiles along x and z.
    std::pair<int, int> lay_out_tiles() {
        Box2 all = rects.front().box;
        lower = Vec3(std::numeric_limits<float>::max());
        upper = Vec3(std::numeric_limits<float>::lowest());
        for (const Prepared& p : rects) {
            all = {std::min(all.x0, p.box.x0), std::min(all.z0, p.box.z0),
                   std::max(all.x1, p.box.x1), std::max(all.z1, p.box.z1)};
            lower.y = std::min(lower.y, p.ymin);
            upper.y = std::max(upper.y, p.ymax);
        }
        lower.x = all.x0;
        lower.z = all.z0;
        upper.x = all.x1;
        upper.z = all.z1;
        tile = kTile;
        cell = kCell;
        cell_height = 0.1f;
        const auto count = [&](float extent) {
            return std::max(1.0, std::ceil(static_cast<double>(extent) / tile));
        };
        // Large scenes get larger tiles (and coarser voxels), never more tiles
        // than references can number.
        while (count(all.x1 - all.x0) * count(all.z1 - all.z0) > double(1 << kMaxTileBits)) {
            tile *= 2;
            cell *= 2;
            cell_height *= 2;
        }
        origin = Vec3(all.x0, lower.y, all.z0);
        return {static_cast<int>(count(all.x1 - all.x0)), static_cast<int>(count(all.z1 - all.z0))};
    }

    // An empty mesh with room for nx by nz tiles.
    bool make_mesh(int nx, int nz) {
        unsigned tiles_pow2 = 1;
        int tile_bits = 0;
        while (tiles_pow2 < static_cast<unsigned>(nx * nz)) {
            tiles_pow2 <<= 1;
            ++tile_bits;
        }
        HUNT_ASSERT(tile_bits <= kMaxTileBits, "more tiles than references can number");
        max_polys = 1 << std::min(22 - tile_bits, 16);
        mesh = dtAllocNavMesh();
        dtNavMeshParams params{};
        params.orig[0] = origin.x;
        params.orig[1] = origin.y;
        params.orig[2] = origin.z;
        params.tileWidth = tile;
        params.tileHeight = tile;
        params.maxTiles = static_cast<int>(tiles_pow2);
        params.maxPolys = max_polys;
        return mesh && dtStatusSucceed(mesh->init(&params));
    }

    // Every tile: taken as it is where it can be, voxelised elsewhere.
    void build_tiles(int nx, int nz, NavMeshStats& stats) {
        std::vector<Piece> pieces;
        std::vector<const Carving*> cuts;
        for (int iz = 0; iz < nz; ++iz) {
            for (int ix = 0; ix < nx; ++ix) {
                const Box2 tb = tile_box(ix, iz);
                bool any = false;
                int polygons = 0;
                if (exact_pieces(ix, iz, tb, pieces, cuts, any) &&
                    (!any || exact_tile(ix, iz, tb, pieces, cuts, polygons))) {
                    if (polygons > 0) {
                        ++stats.tiles;
                        ++stats.exact_tiles;
                        stats.polygons += polygons;
                    }
                } else {
                    stats.tiles += traced_tile(ix, iz, tb, stats);
                }
            }
        }
    }

    // Sorts the carvings into the tiles whose border they reach.
    void sort_carvings(int nx, int nz) {
        tiles_x = nx;
        near_tile.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), {});
        const float border = cell * kBorderCells + kEps;
        const auto index = [&](float v, float base, int n) {
            return std::clamp(static_cast<int>(std::floor((v - base) / tile)), 0, n - 1);
        };
        for (std::size_t i = 0; i < carvings.size(); ++i) {
            const Box2& b = carvings[i].box;
            if (b.x1 + border < origin.x || b.z1 + border < origin.z ||
                b.x0 - border > origin.x + tile * static_cast<float>(nx) ||
                b.z0 - border > origin.z + tile * static_cast<float>(nz)) {
                continue;
            }
            const int x0 = index(b.x0 - border, origin.x, nx),
                      x1 = index(b.x1 + border, origin.x, nx);
            const int z0 = index(b.z0 - border, origin.z, nz),
                      z1 = index(b.z1 + border, origin.z, nz);
            for (int iz = z0; iz <= z1; ++iz) {
                for (int ix = x0; ix <= x1; ++ix) {
                    near_tile[static_cast<std::size_t>(iz * nx + ix)].push_back(
                        static_cast<int>(i));
                }
            }
        }
    }
    const std::vector<int>& carvings_near(int ix, int iz) const {
        const auto at = static_cast<std::size_t>(iz * tiles_x + ix);
        HUNT_ASSERT(ix >= 0 && ix < tiles_x && at < near_tile.size(), "a tile outside the mesh");
        return near_tile[at];
    }

    // The tile from its pieces as they are, less the scenery cut out of them.
    // False when the cuts would make too many cells or polygons.
    bool exact_tile(int ix, int iz, const Box2& tb, const std::vector<Piece>& pieces,
                    const std::vector<const Carving*>& cuts, int& polygons) {
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        for (const Piece& p : pieces) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        // One quantum for both axes keeps the bounding tree's heights in range.
        const float q = std::max({tile, high - low, 1.f}) / 32768;
        std::vector<unsigned short> verts, polys;
        std::vector<unsigned short> flags;
        std::vector<unsigned char> areas;
        std::vector<const Carving*> on_piece;
        std::vector<Cell>& cells = scratch_cells;
        for (const Piece& p : pieces) {
            on_piece.clear();
            for (const Carving* c : cuts) {
                if (c->box.x0 < p.box.x1 && p.box.x0 < c->box.x1 && c->box.z0 < p.box.z1 &&
                    p.box.z0 < c->box.z1 && p.y >= c->bottom - kAgentHeight && p.y <= c->top) {
                    on_piece.push_back(c);
                }
            }
            if (on_piece.empty()) {
                whole_piece(p, tb, q, low, verts, polys, flags, areas);
                continue;
            }
            cells.clear();
            if (!cut_piece(p.box, on_piece, cells)) return false;
            if (!cut_cells(p, tb, q, low, cells, verts, polys, flags, areas, corner_index,
                           side_owner)) {
                return false;
            }
        }
        const int count = static_cast<int>(flags.size());
        if (count == 0) return true;
        if (count > max_polys) return false;
        dtNavMeshCreateParams params{};
        params.verts = verts.data();
        params.vertCount = static_cast<int>(verts.size() / 3);
        params.polys = polys.data();
        params.polyFlags = flags.data();
        params.polyAreas = areas.data();
        params.polyCount = count;
        params.nvp = kVertsPerPoly;
        params.walkableHeight = kAgentHeight;
        params.walkableRadius = kAgentRadius;
        params.walkableClimb = kClimb;
        params.tileX = ix;
        params.tileY = iz;
        params.bmin[0] = tb.x0;
        params.bmin[1] = low;
        params.bmin[2] = tb.z0;
        params.bmax[0] = tb.x1;
        params.bmax[1] = high;
        params.bmax[2] = tb.z1;
        params.cs = q;
        params.ch = q;
        params.buildBvTree = true;
        polygons = count;
        return add(params);
    }

    static unsigned short quantise(float v, float base, float q) {
        return static_cast<unsigned short>(std::lround((v - base) / q));
    }

    // A piece with nothing cut out of it: one rectangle.
    static void whole_piece(const Piece& p, const Box2& tb, float q, float low,
                            std::vector<unsigned short>& verts, std::vector<unsigned short>& polys,
                            std::vector<unsigned short>& flags, std::vector<unsigned char>& areas) {
        const auto base = static_cast<unsigned short>(verts.size() / 3);
        const unsigned short y = quantise(p.y, low, q);
        const unsigned short x0 = quantise(p.box.x0, tb.x0, q), x1 = quantise(p.box.x1, tb.x0, q);
        const unsigned short z0 = quantise(p.box.z0, tb.z0, q), z1 = quantise(p.box.z1, tb.z0, q);
        // Recast's winding: (x0,z0) (x0,z1) (x1,z1) (x1,z0).
        verts.insert(verts.end(), {x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0});
        for (unsigned short v = 0; v < 4; ++v) polys.push_back(base + v);
        polys.insert(polys.end(), kVertsPerPoly - 4, kNoVertex);
        const auto side = [](float a, float b, unsigned short portal) {
            return std::fabs(a - b) < kEps ? portal : kSolidEdge;
        };
        polys.push_back(side(p.box.x0, tb.x0, kPortal[0]));
        polys.push_back(side(p.box.z1, tb.z1, kPortal[1]));
        polys.push_back(side(p.box.x1, tb.x1, kPortal[2]));
        polys.push_back(side(p.box.z0, tb.z0, kPortal[3]));
        polys.insert(polys.end(), kVertsPerPoly - 4, 0);
        flags.push_back(nav_flag(p.kind));
        areas.push_back(static_cast<unsigned char>(p.kind));
    }

    // The cells cut_piece left of a piece, as polygons: corners shared
    // through their quantised places, neighbours where two cells have the same
    // side, a portal where a side lies on the tile's edge, a wall elsewhere.
    static bool cut_cells(const Piece& p, const Box2& tb, float q, float low,
                          const std::vector<Cell>& cells, std::vector<unsigned short>& verts,
                          std::vector<unsigned short>& polys, std::vector<unsigned short>& flags,
                          std::vector<unsigned char>& areas, FlatMap& corner_index,
                          FlatMap& side_owner) {
        const unsigned short y = quantise(p.y, low, q);
        corner_index.reset(cells.size() * 4);
        side_owner.reset(cells.size() * 5);  // corner pair -> slot in polys
        std::vector<unsigned short> ring;
        for (const Cell& cell : cells) {
            ring.clear();
            for (const Vec2& c : cell) {
                const unsigned short x = quantise(c.x, tb.x0, q), z = quantise(c.y, tb.z0, q);
                const std::uint32_t key = (std::uint32_t{x} << 16) | z;
                const auto [index, fresh] =
                    corner_index.try_emplace(key, static_cast<std::uint32_t>(verts.size() / 3));
                if (fresh) {
                    if (verts.size() / 3 >= kNoVertex) return false;
                    verts.insert(verts.end(), {x, y, z});
                }
                const auto corner = static_cast<unsigned short>(index);
                if (ring.empty() || ring.back() != corner) ring.push_back(corner);
            }
            while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
            if (ring.size() < 3) continue;
            // Twice the area in quanta; slivers are left out.
            long twice = 0;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const unsigned short* a = &verts[ring[i] * 3u];
                const unsigned short* b = &verts[ring[(i + 1) % ring.size()] * 3u];
                twice += long{a[0]} * b[2] - long{b[0]} * a[2];
            }
            if (std::labs(twice) < 4) continue;
            const auto poly = static_cast<unsigned short>(polys.size() / (2 * kVertsPerPoly));
            const std::size_t at = polys.size();
            polys.insert(polys.end(), ring.begin(), ring.end());
            polys.insert(polys.end(), kVertsPerPoly - ring.size(), kNoVertex);
            polys.insert(polys.end(), kVertsPerPoly, 0);
            const unsigned short tx1 = quantise(tb.x1, tb.x0, q), tz1 = quantise(tb.z1, tb.z0, q);
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const unsigned short a = ring[i], b = ring[(i + 1) % ring.size()];
                const unsigned short* va = &verts[a * 3u];
                const unsigned short* vb = &verts[b * 3u];
                unsigned short& nei = polys[at + kVertsPerPoly + i];
                nei = kSolidEdge;
                if (va[0] == 0 && vb[0] == 0) nei = kPortal[0];
                if (va[2] == tz1 && vb[2] == tz1) nei = kPortal[1];
                if (va[0] == tx1 && vb[0] == tx1) nei = kPortal[2];
                if (va[2] == 0 && vb[2] == 0) nei = kPortal[3];
                if (nei != kSolidEdge) continue;
                const std::uint32_t key = (std::uint32_t{std::min(a, b)} << 16) | std::max(a, b);
                const auto [other, fresh] =
                    side_owner.try_emplace(key, static_cast<std::uint32_t>(at + kVertsPerPoly + i));
                if (fresh) continue;
                // The cell across this side.
                polys[other] = poly;
                nei = static_cast<unsigned short>(other / (2 * kVertsPerPoly));
            }
            flags.push_back(nav_flag(p.kind));
            areas.push_back(static_cast<unsigned char>(p.kind));
        }
        return true;
    }

    // The tile voxelised: rasterise the rectangles, carve what blocks, trace polygons.
    int traced_tile(int ix, int iz, const Box2& tb, NavMeshStats& stats) {
        const float border = cell * kBorderCells;
        const Box2 wide{tb.x0 - border, tb.z0 - border, tb.x1 + border, tb.z1 + border};
        std::vector<const Prepared*> near;
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        for (const Prepared& p : rects) {
            if (!p.box.overlaps(wide)) continue;
            near.push_back(&p);
            low = std::min(low, p.ymin);
            high = std::max(high, p.ymax);
        }
        if (near.empty()) return 0;
        Compact chf = voxelised(near, wide, low, high);
        if (!chf) return 0;
        carve(*chf, ix, iz, wide, low, high);
        PolyMesh pm;
        Detail dm;
        if (!traced(*chf, pm, dm)) return 0;
        true_heights(*pm, *dm, near);
        if (!add_traced(ix, iz, *pm, *dm)) return 0;
        stats.polygons += pm->npolys;
        return 1;
    }

    // The rectangles near a tile as voxels, with room for an agent above them.
    Compact voxelised(const std::vector<const Prepared*>& near, const Box2& wide, float low,
                      float high) {
        const int side = kTileCells + 2 * kBorderCells;
        const float bmin[3] = {wide.x0, low - 1, wide.z0};
        const float bmax[3] = {wide.x1, high + kAgentHeight + 1, wide.z1};
        Heightfield hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&context, *hf, side, side, bmin, bmax, cell, cell_height)) {
            return nullptr;
        }
        const int climb = static_cast<int>(std::floor(kClimb / cell_height));
        const int headroom = static_cast<int>(std::ceil(kAgentHeight / cell_height));
        for (const Prepared* p : near) {
            float verts[12];
            for (int i = 0; i < 4; ++i) {
                verts[i * 3] = p->corner[i].x;
                verts[i * 3 + 1] = p->corner[i].y;
                verts[i * 3 + 2] = p->corner[i].z;
            }
            const int tris[6] = {0, 1, 2, 0, 2, 3};
            // Area ids 1..32: 0 is Recast's "not walkable".
            const auto id = static_cast<unsigned char>(p->rect.kind + 1);
            const unsigned char ids[2] = {id, id};
            rcRasterizeTriangles(&context, verts, 4, tris, ids, 2, *hf, climb);
        }
        rcFilterWalkableLowHeightSpans(&context, headroom, *hf);
        Compact chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&context, headroom, climb, *hf, *chf))
            return nullptr;
        return chf;
    }

    // What blocks near the tile, cut out of its voxels.
    void carve(rcCompactHeightfield& chf, int ix, int iz, const Box2& wide, float low, float high) {
        for (const int i : carvings_near(ix, iz)) {
            const Carving& c = carvings[static_cast<std::size_t>(i)];
            if (!c.box.overlaps(wide) || c.bottom > high + kAgentHeight || c.top < low - kClimb) {
                continue;
            }
            rcMarkConvexPolyArea(&context, c.footprint.data(),
                                 static_cast<int>(c.footprint.size() / 3), c.bottom - kAgentHeight,
                                 c.top, RC_NULL_AREA, chf);
        }
    }

    // The voxels traced into polygons and their detail; false when nothing
    // came of it, or more polygons than references can number (a maze of
    // obstacles in one tile: it stays unwalkable rather than mis-numbered).
    bool traced(rcCompactHeightfield& chf, PolyMesh& pm, Detail& dm) {
        // Monotone regions: the packaged library's layer regions mix area kinds.
        if (!rcBuildRegionsMonotone(&context, chf, kBorderCells, 4, 20)) return false;
        Contours cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&context, chf, 1.3f, 0, *cset, RC_CONTOUR_TESS_WALL_EDGES)) {
            return false;
        }
        pm.reset(rcAllocPolyMesh());
        if (!pm || !rcBuildPolyMesh(&context, *cset, kVertsPerPoly, *pm) || pm->npolys == 0) {
            return false;
        }
        if (pm->npolys > max_polys) return false;
        // The packaged library mis-builds without samples: a coarse spacing is enough on planes.
        dm.reset(rcAllocPolyMeshDetail());
        return dm && rcBuildPolyMeshDetail(&context, *pm, chf, cell * 8, cell_height, *dm);
    }

    // Voxel heights are good to a cell; the rectangles know the true ones.
    void true_heights(rcPolyMesh& pm, rcPolyMeshDetail& dm,
                      const std::vector<const Prepared*>& near) const {
        const auto true_height = [&](float x, float y, float z) {
            float best = cell_height * 2 + 0.05f, out = y;
            for (const Prepared* p : near) {
                const auto h = height_on(*p, x, z, cell * 1.5f);
                if (h && std::fabs(*h - y) < best) {
                    best = std::fabs(*h - y);
                    out = *h;
                }
            }
            return out;
        };
        for (int i = 0; i < dm.nverts; ++i) {
            float* v = &dm.verts[i * 3];
            v[1] = true_height(v[0], v[1], v[2]);
        }
        for (int i = 0; i < pm.nverts; ++i) {
            unsigned short* v = &pm.verts[i * 3];
            const float y = true_height(pm.bmin[0] + v[0] * cell, pm.bmin[1] + v[1] * cell_height,
                                        pm.bmin[2] + v[2] * cell);
            v[1] = static_cast<unsigned short>(
                std::max(0L, std::lround((y - pm.bmin[1]) / cell_height)));
        }
    }

    // The traced polygons, their kinds back from Recast's area ids, as the mesh's tile.
    bool add_traced(int ix, int iz, rcPolyMesh& pm, rcPolyMeshDetail& dm) {
        for (int i = 0; i < pm.npolys; ++i) {
            const int kind = pm.areas[i] - 1;
            pm.areas[i] = static_cast<unsigned char>(kind);
            pm.flags[i] = nav_flag(kind);
        }
        dtNavMeshCreateParams params{};
        params.verts = pm.verts;
        params.vertCount = pm.nverts;
        params.polys = pm.polys;
        params.polyAreas = pm.areas;
        params.polyFlags = pm.flags;
        params.polyCount = pm.npolys;
        params.nvp = pm.nvp;
        params.detailMeshes = dm.meshes;
        params.detailVerts = dm.verts;
        params.detailVertsCount = dm.nverts;
        params.detailTris = dm.tris;
        params.detailTriCount = dm.ntris;
        params.walkableHeight = kAgentHeight;
        params.walkableRadius = kAgentRadius;
        params.walkableClimb = kClimb;
        params.tileX = ix;
        params.tileY = iz;
        std::copy(pm.bmin, pm.bmin + 3, params.bmin);
        std::copy(pm.bmax, pm.bmax + 3, params.bmax);
        params.cs = cell;
        params.ch = cell_height;
        params.buildBvTree = true;
        return add(params);
    }

    // True, with the tile's pieces, when it can be taken as it is: every
    // rectangle near it exact, pieces apart from each other (or a head's
    // height above one another), nothing blocking near. False when it must be
    // voxelised. `any` says whether it has ground at all.
    bool exact_pieces(int ix, int iz, const Box2& tb, std::vector<Piece>& pieces,
                      std::vector<const Carving*>& cuts, bool& any) const {
        pieces.clear();
        cuts.clear();
        any = false;
        const float border = cell * kBorderCells;
        for (const Prepared& p : rects) {
            if (!p.box.overlaps(tb, border)) continue;
            if (!p.exact) return false;
            Piece piece{{std::max(p.box.x0, tb.x0), std::max(p.box.z0, tb.z0),
                         std::min(p.box.x1, tb.x1), std::min(p.box.z1, tb.z1)},
                        p.rect.center.y,
                        p.rect.kind};
            if (piece.box.x1 - piece.box.x0 > kEps && piece.box.z1 - piece.box.z0 > kEps) {
                any = true;
                pieces.push_back(piece);
            } else if (p.box.overlaps(tb, kEps)) {
                continue;  // meets the tile only along its side
            } else if (p.box.overlaps(tb, border)) {
                // Close to the tile's side without reaching it: the traced
                // neighbour sees it, this tile does not; keep the two alike.
                return false;
            }
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                if (pieces[i].box.overlaps(pieces[j].box, kEps) &&
                    std::fabs(pieces[i].y - pieces[j].y) < kAgentHeight) {
                    return false;
                }
            }
        }
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        for (const Piece& p : pieces) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        for (const int i : carvings_near(ix, iz)) {
            const Carving& c = carvings[static_cast<std::size_t>(i)];
            if (c.box.overlaps(tb, border) && c.bottom <= high + kAgentHeight &&
                c.top >= low - kClimb) {
                if (!c.scenery) return false;
                if (c.box.overlaps(tb)) cuts.push_back(&c);
            }
        }
        return true;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::empty() const { return impl_->mesh == nullptr; }

bool NavMesh::build(const std::vector<WalkableRect>& rects, const std::vector<WorldShape>& blockers,
                    const std::vector<WorldShape>& scenery) {
    const auto start = std::chrono::steady_clock::now();
    ++builds_;
    Impl& m = *impl_;
    m.reset();
    stats_ = {};
    const auto finish = [&](bool ok) {
        stats_.build_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!ok) m.reset();
        return ok;
    };
    m.take_inputs(rects, blockers, scenery);
    if (m.rects.empty()) return finish(false);
    const auto [nx, nz] = m.lay_out_tiles();
    if (!m.make_mesh(nx, nz)) return finish(false);
    m.sort_carvings(nx, nz);
    m.build_tiles(nx, nz, stats_);
    if (stats_.polygons == 0) return finish(false);
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kQueryNodes))) return finish(false);
    if constexpr (kChecksOn) {
        const std::string fault = validate();
        HUNT_ASSERT(fault.empty(), fault.c_str());
    }
    return finish(true);
}

namespace {

dtQueryFilter filter_for(std::uint32_t mask) {
    dtQueryFilter f;
    f.setIncludeFlags(nav_flags(mask));
    f.setExcludeFlags(0);
    return f;
}

}  // namespace

namespace {

// The polygon nearest a point among those a box touches, measured as the
// library's own search does: above or below a polygon counts only the height
// beyond a step.
class NearestPoly : public dtPolyQuery {
public:
    NearestPoly(const dtNavMeshQuery& query, Vec3 centre) : query_(query), centre_(centre) {}
    void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vec3 closest;
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], &centre_.x, &closest.x, &over))) {
                continue;
            }
            const Vec3 diff = centre_ - closest;
            float d = glm::dot(diff, diff);
            if (over) {
                d = std::fabs(diff.y) - tile->header->walkableClimb;
                d = d > 0 ? d * d : 0;
            }
            if (d < best_) {
                best_ = d;
                found.point = closest;
                found.poly = refs[i];
            }
        }
    }
    NavMesh::Spot found;

private:
    const dtNavMeshQuery& query_;
    Vec3 centre_;
    float best_ = std::numeric_limits<float>::max();
};

}  // namespace

std::optional<NavMesh::Spot> NavMesh::nearest(Vec3 near, Vec3 half_extents,
                                              std::uint32_t mask) const {
    if (empty() || !finite(near) || !finite(half_extents)) return std::nullopt;
    // The box is cut down to the mesh first: one reaching far past it would
    // have the search walk tile numbers that hold nothing, for ever.
    half_extents = glm::abs(half_extents);
    const Vec3 lower = glm::max(near - half_extents, impl_->lower - 1.f);
    const Vec3 upper = glm::min(near + half_extents, impl_->upper + 1.f);
    if (glm::any(glm::greaterThan(lower, upper))) return std::nullopt;
    const Vec3 centre = (lower + upper) * 0.5f;
    const Vec3 half = (upper - lower) * 0.5f;
    // From very far off, distances lose all precision (and the library its
    // footing): such a point is measured from the edge of a wide margin round the mesh.
    const float margin = 1000 + glm::length(impl_->upper - impl_->lower);
    near = glm::clamp(near, impl_->lower - margin, impl_->upper + margin);
    const dtQueryFilter f = filter_for(mask);
    NearestPoly search(*impl_->query, near);
    if (dtStatusFailed(impl_->query->queryPolygons(&centre.x, &half.x, &f, &search)) ||
        search.found.poly == 0) {
        return std::nullopt;
    }
    return search.found;
}

std::optional<NavMesh::Spot> NavMesh::nearest_anywhere(Vec3 near, std::uint32_t mask) const {
    if (empty() || !finite(near)) return std::nullopt;
    const Vec3 lower = impl_->lower, upper = impl_->upper;
    const Vec3 outside = glm::max(lower - near, near - upper);
    const float whole = glm::length(upper - lower) + glm::length(glm::max(outside, Vec3(0))) + 1;
    for (float reach = 2;; reach *= 4) {
        const float r = std::min(reach, whole);
        if (auto s = nearest(near, Vec3(r), mask)) return s;
        if (r >= whole) return std::nullopt;
    }
}

bool NavMesh::path(Spot from, Spot to, std::uint32_t mask, std::vector<Vec3>& corners,
                   bool& partial) const {
    corners.clear();
    partial = false;
    if (empty() || from.poly == 0 || to.poly == 0) return false;
    if (clear_line(from, to, mask)) {
        corners.push_back(to.point);
        return true;
    }
    const dtQueryFilter f = filter_for(mask);
    std::array<dtPolyRef, kMaxPathPolys> polys;
    int count = 0;
    const dtStatus status = impl_->query->findPath(from.poly, to.poly, &from.point.x, &to.point.x,
                                                   &f, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    Vec3 end = to.point;
    if (polys[count - 1] != to.poly) {
        partial = true;
        impl_->query->closestPointOnPoly(polys[count - 1], &to.point.x, &end.x, nullptr);
    }
    if (dtStatusDetail(status, DT_PARTIAL_RESULT)) partial = true;
    std::array<float, NavMesh::kMaxCorners * 3> points;
    std::array<dtPolyRef, NavMesh::kMaxCorners> refs;
    int made = 0;
    impl_->query->findStraightPath(&from.point.x, &end.x, polys.data(), count, points.data(),
                                   nullptr, refs.data(), &made, NavMesh::kMaxCorners, 0);
    for (int i = 1; i < made; ++i) {
        Vec3 corner(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        // Corners on polygon edges carry voxel heights; the surface has the true one.
        Vec3 on;
        if (i + 1 < made && refs[i] &&
            dtStatusSucceed(impl_->query->closestPointOnPoly(refs[i], &corner.x, &on.x, nullptr))) {
            corner.y = on.y;
        }
        corners.push_back(corner);
    }
    if (corners.empty()) corners.push_back(end);
    return true;
}

namespace {

float level_length(Vec3 v) { return std::hypot(v.x, v.z); }

// How far past a wall the line looks for ground going on: less than any
// carving is wide (twice the agent's radius), more than rounding.
constexpr float kSeamPeek = 0.02f;
// The most seams one line crosses before it is taken as blocked.
constexpr int kMostSeams = 64;

}  // namespace

// The ground right under `at` (within a step's height), on the kinds of the mask.
std::optional<NavMesh::Spot> NavMesh::Impl::ground_at(Vec3 at, const dtQueryFilter& f) const {
    const Vec3 half(kMoveSlack, kClimb, kMoveSlack);
    NearestPoly search(*query, at);
    if (dtStatusFailed(query->queryPolygons(&at.x, &half.x, &f, &search)) ||
        search.found.poly == 0 || level_length(search.found.point - at) > 1e-3f) {
        return std::nullopt;
    }
    return search.found;
}

bool NavMesh::clear_line(Spot from, Spot to, std::uint32_t mask) const {
    if (empty() || from.poly == 0 || to.poly == 0) return false;
    const dtQueryFilter f = filter_for(mask);
    const Vec3 whole = to.point - from.point;
    const float length = level_length(whole);
    const Vec3 dir = length > 0 ? whole / length : Vec3(0);
    std::array<dtPolyRef, kMaxPathPolys> visited;
    Spot at = from;
    for (int seam = 0; seam <= kMostSeams; ++seam) {
        float t = 0;
        Vec3 normal(0);
        int count = 0;
        const dtStatus status =
            impl_->query->raycast(at.poly, &at.point.x, &to.point.x, &f, &t, &normal.x,
                                  visited.data(), &count, kMaxPathPolys);
        if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || count == 0) {
            return false;
        }
        if (t > 1) return visited[count - 1] == to.poly;
        // A wall: a true one has no ground just beyond it; a seam between
        // tiles the library links in part has ground going on at its height.
        Vec3 hit = at.point + (to.point - at.point) * t;
        impl_->query->closestPointOnPoly(visited[count - 1], &hit.x, &hit.x, nullptr);
        const auto beyond = impl_->ground_at(hit + dir * kSeamPeek, f);
        if (!beyond || std::fabs(beyond->point.y - hit.y) > kClimb) return false;
        if (level_length(beyond->point - from.point) <= level_length(at.point - from.point)) {
            return false;  // no headway
        }
        at = *beyond;
    }
    return false;
}

NavMesh::Spot NavMesh::move(Spot from, Vec3 to, std::uint32_t mask) const {
    if (empty() || from.poly == 0 || !finite(to)) return from;
    // Most steps end on the polygon they start on: no search needed.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(impl_->mesh->getTileAndPolyByRef(from.poly, &tile, &poly)) &&
        poly->getType() == DT_POLYTYPE_GROUND) {
        float verts[DT_VERTS_PER_POLYGON * 3];
        for (int i = 0; i < poly->vertCount; ++i) {
            std::copy_n(&tile->verts[poly->verts[i] * 3], 3, &verts[i * 3]);
        }
        float y = to.y;
        if (dtPointInPolygon(&to.x, verts, poly->vertCount) &&
            dtStatusSucceed(impl_->query->getPolyHeight(from.poly, &to.x, &y))) {
            return {Vec3(to.x, y, to.z), from.poly};
        }
    }
    const dtQueryFilter f = filter_for(mask);
    std::array<dtPolyRef, kMaxVisited> visited;
    int count = 0;
    Spot out = from;
    const dtStatus status = impl_->query->moveAlongSurface(
        from.poly, &from.point.x, &to.x, &f, &out.point.x, visited.data(), &count, kMaxVisited);
    if (dtStatusFailed(status) || count == 0) return from;
    out.poly = visited[count - 1];
    float y = out.point.y;
    if (dtStatusSucceed(impl_->query->getPolyHeight(out.poly, &out.point.x, &y))) out.point.y = y;
    const float step = level_length(to - from.point);
    if (level_length(out.point - from.point) <= step + kMoveSlack) return out;
    // Across a seam the library's walk finds only the polygons it links, and
    // answers with the wall nearest the goal among them, metres away. The
    // ground under the goal is taken instead when the straight line there
    // stays on the mesh (seams seen through).
    ++impl_->move_faults;
    if (const auto under = impl_->ground_at(to, f);
        under && std::fabs(under->point.y - from.point.y) <= kClimb &&
        clear_line(from, *under, mask)) {
        return *under;
    }
    return from;
}

std::uint64_t NavMesh::move_faults() const { return impl_->move_faults; }

namespace {

// The library links one edge to at most this many polygons beyond a tile's side.
constexpr int kMostSideLinks = 4;

std::string where(int tile, int poly) {
    return "tile " + std::to_string(tile) + ", polygon " + std::to_string(poly);
}

int links_on_edge(const dtMeshTile& tile, const dtPoly& poly, int edge) {
    int n = 0;
    for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile.links[l].next) {
        n += tile.links[l].edge == edge;
    }
    return n;
}

// Whether `poly` (of `tile`) has a link to `ref`; across a tile's side also
// when the library had no link left to give it: its edge along that side
// holds the most it links, or the tile's links are all spent (a tile has
// room for two per side edge, so a plain tile's one polygon beside cut
// tiles runs out).
bool answers(const dtMeshTile& tile, const dtPoly& poly, dtPolyRef ref, unsigned char side) {
    const unsigned char back = side == 0xff ? 0xff : static_cast<unsigned char>((side + 4) % 8);
    for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile.links[l].next) {
        if (tile.links[l].ref == ref) return true;
    }
    if (side == 0xff) return false;
    if (tile.linksFreeList == DT_NULL_LINK) return true;
    for (int e = 0; e < poly.vertCount; ++e) {
        if ((poly.neis[e] & DT_EXT_LINK) && (poly.neis[e] & 0xff) == back &&
            links_on_edge(tile, poly, e) >= kMostSideLinks) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string NavMesh::validate() const {
    if (empty()) return {};
    const dtNavMesh& mesh = *impl_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        const dtMeshHeader& h = *tile->header;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < h.polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) {
                return where(t, p) + " has " + std::to_string(poly.vertCount) + " corners";
            }
            for (int e = 0; e < poly.vertCount; ++e) {
                if (poly.verts[e] >= h.vertCount) return where(t, p) + " has a corner out of range";
                const unsigned short nei = poly.neis[e];
                if (nei == 0 || (nei & DT_EXT_LINK)) continue;
                if (nei - 1 >= h.polyCount) return where(t, p) + " has a neighbour out of range";
                const dtPoly& other = tile->polys[nei - 1];
                bool mutual = false;
                for (int k = 0; k < other.vertCount; ++k) {
                    mutual = mutual || (other.neis[k] == p + 1 &&
                                        other.verts[k] == poly.verts[(e + 1) % poly.vertCount] &&
                                        other.verts[(k + 1) % other.vertCount] == poly.verts[e]);
                }
                if (!mutual) {
                    return where(t, p) + " and its neighbour " + std::to_string(nei - 1) +
                           " do not share the side between them";
                }
            }
            for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                if (l >= static_cast<unsigned>(h.maxLinkCount)) {
                    return where(t, p) + " has a link out of range";
                }
                const dtLink& link = tile->links[l];
                const dtMeshTile* to_tile = nullptr;
                const dtPoly* to_poly = nullptr;
                if (link.edge >= poly.vertCount ||
                    dtStatusFailed(mesh.getTileAndPolyByRef(link.ref, &to_tile, &to_poly))) {
                    return where(t, p) + " links to nothing";
                }
                if (!answers(*to_tile, *to_poly, base | static_cast<dtPolyRef>(p), link.side)) {
                    return where(t, p) + " links to a polygon that does not link back";
                }
            }
        }
    }
    return {};
}

}  // namespace host
