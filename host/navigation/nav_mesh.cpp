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
bool cut_piece(const Box2& box, const std::vector<const Carving*>& cuts, std::vector<Cell>& polys) {
    std::vector<float> xs{box.x0, box.x1}, zs{box.z0, box.z1};
    std::vector<std::vector<Vec2>> outlines;
    std::vector<float> turns;
    for (const Carving* c : cuts) {
        std::vector<Vec2> outline;
        float area = 0;
        for (std::size_t i = 0; i < c->footprint.size(); i += 3) {
            outline.emplace_back(c->footprint[i], c->footprint[i + 2]);
        }
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vec2 p = outline[i], r = outline[(i + 1) % outline.size()];
            area += p.x * r.y - r.x * p.y;
            if (p.x > box.x0 && p.x < box.x1) xs.push_back(p.x);
            if (p.y > box.z0 && p.y < box.z1) zs.push_back(p.y);
        }
        outlines.push_back(std::move(outline));
        turns.push_back(area > 0 ? -1.f : 1.f);  // cross2 > 0 inside a counter-clockwise outline
    }
    const auto lines = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        std::vector<float> kept{v.front()};
        for (float x : v) {
            if (x - kept.back() >= kGridMerge) kept.push_back(x);
        }
        if (kept.size() > 1 && v.back() - kept.back() < kGridMerge) kept.back() = v.back();
        if (kept.back() != v.back()) kept.push_back(v.back());
        v = std::move(kept);
    };
    lines(xs);
    lines(zs);
    const std::size_t columns = xs.size() - 1, rows = zs.size() - 1;
    if (columns * rows > kMostCells) return false;
    // Per cell: 0 left out, 1 whole, 2 cut.
    std::vector<unsigned char> state(columns * rows, 1);
    std::vector<Cell> grid(columns * rows);
    const auto at = [rows](std::size_t i, std::size_t j) { return i * rows + j; };
    std::vector<int> crossing_sides;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            const Box2 cell{xs[i], zs[j], xs[i + 1], zs[j + 1]};
            const Vec2 middle{(cell.x0 + cell.x1) / 2, (cell.z0 + cell.z1) / 2};
            Cell poly;
            poly.push_back({cell.x0, cell.z0});
            poly.push_back({cell.x0, cell.z1});
            poly.push_back({cell.x1, cell.z1});
            poly.push_back({cell.x1, cell.z0});
            bool dropped = false;
            for (std::size_t k = 0; k < cuts.size() && !dropped; ++k) {
                const Box2& b = cuts[k]->box;
                if (!(b.x0 < cell.x1 - kEps && cell.x0 + kEps < b.x1 && b.z0 < cell.z1 - kEps &&
                      cell.z0 + kEps < b.z1)) {
                    continue;
                }
                const std::vector<Vec2>& o = outlines[k];
                crossing_sides.clear();
                for (std::size_t e = 0; e < o.size(); ++e) {
                    if (through(o[e], o[(e + 1) % o.size()], cell)) {
                        crossing_sides.push_back(static_cast<int>(e));
                    }
                }
                if (crossing_sides.empty()) {
                    bool inside = true;
                    for (std::size_t e = 0; e < o.size() && inside; ++e) {
                        inside = turns[k] * cross2(o[e], o[(e + 1) % o.size()], middle) < 0;
                    }
                    dropped = inside;
                } else if (crossing_sides.size() == 1) {
                    const auto e = static_cast<std::size_t>(crossing_sides[0]);
                    poly = keep_outside(poly, o[e], o[(e + 1) % o.size()], turns[k]);
                    dropped = poly.size() < 3 || poly.size() > kVertsPerPoly;
                    state[at(i, j)] = 2;
                } else {
                    dropped = true;
                }
            }
            if (dropped) state[at(i, j)] = 0;
            grid[at(i, j)] = poly;
        }
    }
    // Whole cells along the rectangle's sides are taken up to three at a time
    // (their inner side keeps the corners between them, so every neighbour
    // still shares a whole side): an outer edge in few pieces, since the
    // library links an edge of a tile to at most four beyond it.
    const auto take = [&](std::size_t i, std::size_t j) { state[at(i, j)] = 3; };
    const auto whole = [&](std::size_t i, std::size_t j) { return state[at(i, j)] == 1; };
    for (const std::size_t i : {std::size_t{0}, columns - 1}) {
        for (std::size_t j = 0; j < rows;) {
            if (!whole(i, j)) {
                ++j;
                continue;
            }
            std::size_t k = 1;
            while (k < 3 && j + k < rows && whole(i, j + k)) ++k;
            Cell c;
            if (i == 0) {
                c.push_back({xs[0], zs[j]});
                c.push_back({xs[0], zs[j + k]});
                for (std::size_t t = j + k + 1; t-- > j;) c.push_back({xs[1], zs[t]});
            } else {
                for (std::size_t t = j; t <= j + k; ++t) c.push_back({xs[i], zs[t]});
                c.push_back({xs[i + 1], zs[j + k]});
                c.push_back({xs[i + 1], zs[j]});
            }
            for (std::size_t t = j; t < j + k; ++t) take(i, t);
            polys.push_back(c);
            j += k;
        }
        if (columns == 1) break;
    }
    for (const std::size_t j : {std::size_t{0}, rows - 1}) {
        for (std::size_t i = 1; i + 1 < columns;) {
            if (!whole(i, j)) {
                ++i;
                continue;
            }
            std::size_t k = 1;
            while (k < 3 && i + k + 1 < columns && whole(i + k, j)) ++k;
            Cell c;
            if (j == 0) {
                c.push_back({xs[i], zs[0]});
                for (std::size_t t = i; t <= i + k; ++t) c.push_back({xs[t], zs[1]});
                c.push_back({xs[i + k], zs[0]});
            } else {
                c.push_back({xs[i], zs[j]});
                c.push_back({xs[i], zs[j + 1]});
                c.push_back({xs[i + k], zs[j + 1]});
                for (std::size_t t = i + k; t > i; --t) c.push_back({xs[t], zs[j]});
            }
            for (std::size_t t = i; t < i + k; ++t) take(t, j);
            polys.push_back(c);
            i += k;
        }
        if (rows == 1) break;
    }
    for (std::size_t n = 0; n < grid.size(); ++n) {
        if (state[n] == 1 || state[n] == 2) polys.push_back(grid[n]);
    }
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
        return near_tile[static_cast<std::size_t>(iz * tiles_x + ix)];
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
        const int side = kTileCells + 2 * kBorderCells;
        const float bmin[3] = {wide.x0, low - 1, wide.z0};
        const float bmax[3] = {wide.x1, high + kAgentHeight + 1, wide.z1};
        Heightfield hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&context, *hf, side, side, bmin, bmax, cell, cell_height)) {
            return 0;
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
        if (!chf || !rcBuildCompactHeightfield(&context, headroom, climb, *hf, *chf)) return 0;
        hf.reset();
        for (const int i : carvings_near(ix, iz)) {
            const Carving& c = carvings[static_cast<std::size_t>(i)];
            if (!c.box.overlaps(wide) || c.bottom > high + kAgentHeight || c.top < low - kClimb) {
                continue;
            }
            rcMarkConvexPolyArea(&context, c.footprint.data(),
                                 static_cast<int>(c.footprint.size() / 3), c.bottom - kAgentHeight,
                                 c.top, RC_NULL_AREA, *chf);
        }
        // Monotone regions: the packaged library's layer regions mix area kinds.
        if (!rcBuildRegionsMonotone(&context, *chf, kBorderCells, 4, 20)) return 0;
        Contours cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&context, *chf, 1.3f, 0, *cset, RC_CONTOUR_TESS_WALL_EDGES)) {
            return 0;
        }
        PolyMesh pm(rcAllocPolyMesh());
        if (!pm || !rcBuildPolyMesh(&context, *cset, kVertsPerPoly, *pm) || pm->npolys == 0) {
            return 0;
        }
        // More polygons than references can number (a maze of obstacles in
        // one tile): the tile stays unwalkable rather than mis-numbered.
        if (pm->npolys > max_polys) return 0;
        // The packaged library mis-builds without samples: a coarse spacing is enough on planes.
        Detail dm(rcAllocPolyMeshDetail());
        if (!dm || !rcBuildPolyMeshDetail(&context, *pm, *chf, cell * 8, cell_height, *dm)) {
            return 0;
        }
        // Voxel heights are good to a cell; the rectangles know the true ones.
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
        for (int i = 0; i < dm->nverts; ++i) {
            float* v = &dm->verts[i * 3];
            v[1] = true_height(v[0], v[1], v[2]);
        }
        for (int i = 0; i < pm->nverts; ++i) {
            unsigned short* v = &pm->verts[i * 3];
            const float y = true_height(pm->bmin[0] + v[0] * cell, pm->bmin[1] + v[1] * cell_height,
                                        pm->bmin[2] + v[2] * cell);
            v[1] = static_cast<unsigned short>(
                std::max(0L, std::lround((y - pm->bmin[1]) / cell_height)));
        }
        for (int i = 0; i < pm->npolys; ++i) {
            const int kind = pm->areas[i] - 1;
            pm->areas[i] = static_cast<unsigned char>(kind);
            pm->flags[i] = nav_flag(kind);
        }
        dtNavMeshCreateParams params{};
        params.verts = pm->verts;
        params.vertCount = pm->nverts;
        params.polys = pm->polys;
        params.polyAreas = pm->areas;
        params.polyFlags = pm->flags;
        params.polyCount = pm->npolys;
        params.nvp = pm->nvp;
        params.detailMeshes = dm->meshes;
        params.detailVerts = dm->verts;
        params.detailVertsCount = dm->nverts;
        params.detailTris = dm->tris;
        params.detailTriCount = dm->ntris;
        params.walkableHeight = kAgentHeight;
        params.walkableRadius = kAgentRadius;
        params.walkableClimb = kClimb;
        params.tileX = ix;
        params.tileY = iz;
        std::copy(pm->bmin, pm->bmin + 3, params.bmin);
        std::copy(pm->bmax, pm->bmax + 3, params.bmax);
        params.cs = cell;
        params.ch = cell_height;
        params.buildBvTree = true;
        if (!add(params)) return 0;
        stats.polygons += pm->npolys;
        return 1;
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
    m.rects.clear();
    m.carvings.clear();
    for (const WalkableRect& r : rects) {
        if (!finite(r.center) || !finite(r.x_axis) || !finite(r.z_axis) ||
            !(r.half_x > 0 && r.half_z > 0) || !std::isfinite(r.half_x * r.half_z) || r.kind < 0 ||
            r.kind > 31) {
            continue;
        }
        m.rects.push_back(prepare(r));
    }
    for (const WorldShape& s : blockers) {
        if (auto c = carving(s)) m.carvings.push_back(std::move(*c));
    }
    for (const WorldShape& s : scenery) {
        if (auto c = carving(s, true)) m.carvings.push_back(std::move(*c));
    }
    const auto finish = [&](bool ok) {
        stats_.build_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!ok) m.reset();
        return ok;
    };
    if (m.rects.empty()) return finish(false);

    Box2 all = m.rects.front().box;
    m.lower = Vec3(std::numeric_limits<float>::max());
    m.upper = Vec3(std::numeric_limits<float>::lowest());
    for (const Prepared& p : m.rects) {
        all = {std::min(all.x0, p.box.x0), std::min(all.z0, p.box.z0), std::max(all.x1, p.box.x1),
               std::max(all.z1, p.box.z1)};
        m.lower.y = std::min(m.lower.y, p.ymin);
        m.upper.y = std::max(m.upper.y, p.ymax);
    }
    m.lower.x = all.x0;
    m.lower.z = all.z0;
    m.upper.x = all.x1;
    m.upper.z = all.z1;
    m.tile = kTile;
    m.cell = kCell;
    m.cell_height = 0.1f;
    const auto count = [&](float extent) {
        return std::max(1.0, std::ceil(static_cast<double>(extent) / m.tile));
    };
    // Large scenes get larger tiles (and coarser voxels), never more tiles
    // than references can number.
    while (count(all.x1 - all.x0) * count(all.z1 - all.z0) > double(1 << kMaxTileBits)) {
        m.tile *= 2;
        m.cell *= 2;
        m.cell_height *= 2;
    }
    const int nx = static_cast<int>(count(all.x1 - all.x0));
    const int nz = static_cast<int>(count(all.z1 - all.z0));
    m.origin = Vec3(all.x0, m.lower.y, all.z0);

    unsigned tiles_pow2 = 1;
    int tile_bits = 0;
    while (tiles_pow2 < static_cast<unsigned>(nx * nz)) {
        tiles_pow2 <<= 1;
        ++tile_bits;
    }
    m.max_polys = 1 << std::min(22 - tile_bits, 16);
    m.mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = m.origin.x;
    params.orig[1] = m.origin.y;
    params.orig[2] = m.origin.z;
    params.tileWidth = m.tile;
    params.tileHeight = m.tile;
    params.maxTiles = static_cast<int>(tiles_pow2);
    params.maxPolys = m.max_polys;
    if (!m.mesh || dtStatusFailed(m.mesh->init(&params))) return finish(false);

    m.sort_carvings(nx, nz);
    std::vector<Piece> pieces;
    std::vector<const Carving*> cuts;
    for (int iz = 0; iz < nz; ++iz) {
        for (int ix = 0; ix < nx; ++ix) {
            const Box2 tb = m.tile_box(ix, iz);
            bool any = false;
            int polygons = 0;
            if (m.exact_pieces(ix, iz, tb, pieces, cuts, any) &&
                (!any || m.exact_tile(ix, iz, tb, pieces, cuts, polygons))) {
                if (polygons > 0) {
                    ++stats_.tiles;
                    ++stats_.exact_tiles;
                    stats_.polygons += polygons;
                }
            } else {
                stats_.tiles += m.traced_tile(ix, iz, tb, stats_);
            }
        }
    }
    if (stats_.polygons == 0) return finish(false);
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kQueryNodes))) return finish(false);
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
    return out;
}

}  // namespace host
