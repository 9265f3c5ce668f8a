/*
 * Makes a terrain's height grid from seeded noise and the features on its child objects, and
 * answers questions of height, slope, colour and walkability from it. The first call to field()
 * does the work: it gathers the features, writes all the inputs into a recipe, and either copies a
 * kept grid with that recipe or fills each point through swells() and shape(), then lists the
 * steep cells. Later calls return the same grid until rebuild() clears made_. Enabled terrains
 * also stand in one process-wide list, which the lookups by world filter. The checks at the end
 * report bad field values but change none.
 */
#include "host/terrain/terrain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>

#include "host/core/kept.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"

namespace host {
namespace {

// Each step can be undone (a shift folded in, or a product with an odd number), so different
// inputs never give the same result. Unsigned arithmetic wraps by definition, which keeps it equal
// across machines.
std::uint32_t mix_bits(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A value in [-1, 1] for a lattice point, the same on every machine.
float lattice(int x, int z, std::uint32_t seed) {
    // z is mixed with the seed before x is folded in, so (2, 5) and (5, 2) hash differently.
    // Negative coordinates wrap to large unsigned values, which is well defined.
    const std::uint32_t h = mix_bits(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^
                                     mix_bits(static_cast<std::uint32_t>(z) * 0x85ebca77U ^ seed));
    // The top 24 bits fit a float exactly. 0 gives -1, 8388608 gives 0, and the largest, 16777215,
    // gives just under 1.
    return static_cast<float>(h >> 8) / 8388608.f - 1;
}

// Expects t in 0 to 1. The slope is zero at both ends, so neighbouring noise cells meet without a
// crease; 0.25 gives about 0.156 and 0.5 gives 0.5.
float smooth(float t) { return t * t * (3 - 2 * t); }

// The lattice values of the cell a noise was last asked in: a grid point is a few metres from
// the last, and a cell of the largest swells is a hundred metres across.
struct LatticeCell {
    // The lowest int makes the first lookup miss and fill the corners. The seed is not part of
    // what is compared, so one LatticeCell must serve one seed only.
    int x = std::numeric_limits<int>::min(), z = 0;
    float a = 0, b = 0, c = 0, d = 0;
};

// Blends the four corner values of the cell, so the result stays within their range.
float value_noise(float x, float z, std::uint32_t seed, LatticeCell& cell) {
    // Floor, not a plain cast, keeps cells even across zero: x = -0.25 lies in cell -1 at fraction
    // 0.75, where a cast would put it in cell 0 with a negative fraction.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float u = smooth(x - fx), v = smooth(z - fz);
    if (ix != cell.x || iz != cell.z) {
        cell = {ix,
                iz,
                lattice(ix, iz, seed),
                lattice(ix + 1, iz, seed),
                lattice(ix, iz + 1, seed),
                lattice(ix + 1, iz + 1, seed)};
    }
    const float a = cell.a, b = cell.b, c = cell.c, d = cell.d;
    // a is the corner at (ix, iz), b one step along x, c one along z, d both. At u = v = 1
    // everything but d cancels.
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

// Swells of a few sizes, mostly the largest: rolling ground rather than bumps.
constexpr int kOctaves = 4;
using LatticeCells = std::array<LatticeCell, kOctaves>;

// Dividing by the summed amplitudes, 1 + 0.45 + 0.2025 + 0.0911 = 1.7436, keeps the result in -1
// to 1. The first octave carries about 57% of it.
float swells(float x, float z, std::uint32_t seed, LatticeCells& cells) {
    float sum = 0, amplitude = 1, total = 0;
    for (int octave = 0; octave < kOctaves; ++octave) {
        // Each octave has its own seed and its own remembered cell. With one seed they would all
        // repeat the same lattice at different sizes.
        sum += amplitude * value_noise(x, z, seed + static_cast<std::uint32_t>(octave) * 101U,
                                       cells[static_cast<std::size_t>(octave)]);
        total += amplitude;
        amplitude *= 0.45f;
        // With a factor of exactly 2, every lattice line of one octave would also be a line of the
        // next.
        x *= 2.03f;
        z *= 2.03f;
    }
    return sum / total;
}

// 1 inside `radius`, falling smoothly to 0 over `edge` beyond it.
float inside(float distance, float radius, float edge) {
    // With radius 20 and edge 10, a distance of 25 gives 0.5. An edge of 0 returns before the
    // division and makes a hard step at the radius.
    if (distance <= radius) return 1;
    if (edge <= 0 || distance >= radius + edge) return 0;
    return 1 - smooth((distance - radius) / edge);
}

// Expects at least one point; a single one has no segments for the loop and is measured directly.
float distance_to_line(Vec2 p, const std::vector<Vec2>& line) {
    if (line.size() == 1) return glm::length(p - line[0]);
    float best = 1e30f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], ab = line[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // The clamp holds the nearest point on the segment: from (0, 0) to (10, 0), the point (13,
        // 4) gets t = 1.3, held to 1, and a distance of 5. Two equal corners give a zero length,
        // and t = 0 avoids the division.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

// One feature taken into world space, with its sizes already held to usable ranges, so shape()
// need not look at the scene again for each grid point.
struct Shaping {
    TerrainFeature::Kind kind;
    float radius, height, edge;
    std::vector<Vec2> line;  // world x and z; one point for the round features
    // The line's bounds grown by its reach: beyond them the feature changes nothing, and most of
    // a large ground lies beyond most features.
    Vec2 low{0}, high{0};
};

// Looks at direct children only, and skips inactive objects and disabled features.
std::vector<Shaping> shapings(const GameObject& terrain) {
    std::vector<Shaping> out;
    for (const auto& child : terrain.children()) {
        if (!child->active_in_hierarchy()) continue;
        for (const TerrainFeature* f : child->get_all<TerrainFeature>()) {
            if (!f->enabled()) continue;
            // shape() divides by the radius for basins and rivers, so it must stay above zero.
            Shaping s{f->kind, std::max(f->radius, 0.01f), f->height, std::max(f->edge, 0.f), {}};
            const Frame frame = world_frame(*child);
            // What decides is whether there are points, not the kind: a hill with points rises
            // along its line, and a river without any is a round bed at its object.
            if (f->points.empty()) {
                s.line.push_back({frame.position.x, frame.position.z});
            } else {
                for (const Vec3& p : f->points) {
                    const Vec3 w = frame.point(p);
                    s.line.push_back({w.x, w.z});
                }
            }
            // A little over the reach, so a rounding never leaves out what it touches.
            const float reach = (s.radius + s.edge) * 1.001f + 0.01f;
            s.low = s.high = s.line.front();
            for (const Vec2& p : s.line) {
                s.low = glm::min(s.low, p);
                s.high = glm::max(s.high, p);
            }
            s.low -= Vec2(reach);
            s.high += Vec2(reach);
            out.push_back(std::move(s));
        }
    }
    // The order of the Kind enum is the order of application, so rearranging it changes the
    // ground. The sort must be stable to keep scene order within a kind.
    std::stable_sort(out.begin(), out.end(),
                     [](const Shaping& a, const Shaping& b) { return a.kind < b.kind; });
    return out;
}

// The relief at a point, features applied in order.
float shape(float relief, const std::vector<Shaping>& features, Vec2 p) {
    // h is measured from the terrain's base, not from world zero; field() adds the base
    // afterwards. Each feature works on what the ones before it left.
    float h = relief;
    for (const Shaping& f : features) {
        // The y of these Vec2s is world z.
        if (p.x < f.low.x || p.x > f.high.x || p.y < f.low.y || p.y > f.high.y) continue;
        const float d = distance_to_line(p, f.line);
        if (d >= f.radius + f.edge && f.kind != TerrainFeature::hill) continue;
        switch (f.kind) {
            case TerrainFeature::hill: {
                const float reach = f.radius + f.edge;
                // A cosine bump that is level at the top and at the foot. With height 5, radius 20
                // and edge 10 the reach is 30, and halfway out, at 15, the rise is 2.5.
                if (d < reach) h += f.height * 0.5f * (1 + std::cos(3.14159265f * d / reach));
                break;
            }
            case TerrainFeature::basin:
            case TerrainFeature::river: {
                // A bowl whose rim meets the ground; the banks blend over `edge`.
                const float t = std::min(d / f.radius, 1.f);
                // The bed is a level above the base, not a depth below the present ground: height
                // -4 at half the radius gives -3. The min below means a bed never raises lower
                // ground. Past the rim t stays 1 and the bed is 0, so the banks draw higher ground
                // down toward the base.
                const float bed = f.height * (1 - t * t);
                h = glm::mix(h, std::min(h, bed), inside(d, f.radius, f.edge));
                break;
            }
            case TerrainFeature::ravine: {
                // Straight walls from the rim at `radius` down over `edge`: steep enough to keep
                // walkers out, while a hunter who fell in can still scramble up.
                const float wall = std::max(f.edge, 0.5f);
                // The wall lies inside the radius. With radius 6 and edge 2 the cut is nothing at
                // 6, half at 5 and full from 4 inward. If the radius is less than the wall, even
                // the middle gets only radius / wall of the depth.
                const float t = std::clamp((f.radius - d) / wall, 0.f, 1.f);
                // Added to the ground, unlike a river's bed, so the ravine's floor follows the
                // relief above it.
                h += f.height * t;
                break;
            }
            case TerrainFeature::flat:
            case TerrainFeature::track:
                h = glm::mix(h, f.height, inside(d, f.radius, f.edge));
                break;
        }
    }
    return h;
}

// Does not clamp t, so callers pass 0 to 1; the result is always opaque.
Color blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Every input a grid is made from, bit for bit: two terrains with equal recipes have equal grids.
using Recipe = std::vector<std::uint32_t>;

// Comparing bits lets a NaN match itself. 0 and -0 count as different, which costs at most a
// second making.
void add(Recipe& recipe, float value) { recipe.push_back(std::bit_cast<std::uint32_t>(value)); }

// Anything new that affects the heights or the steep cells must be added here, or a grid made from
// other inputs would be returned. The features' bounds are left out because they follow from the
// line, radius and edge.
Recipe recipe_of(int seed, Vec3 base, float step, int columns, int rows, float relief, float scale,
                 float steep, const std::vector<Shaping>& features) {
    Recipe r{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(columns),
             static_cast<std::uint32_t>(rows)};
    for (float v : {base.x, base.y, base.z, step, relief, scale, steep}) add(r, v);
    for (const Shaping& f : features) {
        r.push_back(static_cast<std::uint32_t>(f.kind));
        // The point count marks where one feature ends, so different sets of features cannot run
        // together into the same list.
        r.push_back(static_cast<std::uint32_t>(f.line.size()));
        for (float v : {f.radius, f.height, f.edge}) add(r, v);
        for (const Vec2& p : f.line) {
            add(r, p.x);
            add(r, p.y);
        }
    }
    return r;
}

// Grids made lately, by recipe. Every level loads the same ground again, and making a large grid
// was over a third of a headless run; a copy of the kept one is the very grid a fresh making
// gives. A few are kept, so a scene with a second terrain (or a test's own) does not push the
// level's out.
struct KeptGrid {
    HeightField field;
    std::vector<Vec2> steep;
};

// The mutex guards by_recipe and the grids in it. A pointer from find() is used only while the
// lock is held, since a keep() on another thread could drop that grid.
struct KeptGrids {
    std::mutex mutex;
    KeptLatest<Recipe, KeptGrid> by_recipe{4};
};

KeptGrids& kept_grids() {
    static KeptGrids kept;
    return kept;
}

}  // namespace

const HeightField& Terrain::field() const {
    if (made_) return field_;
    made_ = true;
    // Counted even when the grid comes from the kept ones, since it may still differ from the one
    // this terrain held before.
    ++revision_;
    const Frame frame = world_frame(object());
    // Set before the lookup because a kept grid does not carry it, and relief_at() needs it on
    // either path.
    base_ = frame.position.y;
    const float step = std::max(cell, 0.01f);
    // Rounds up so the grid spans at least the size: 200 at cell 4 gives 51 points, and 10 at cell
    // 4 gives 4 points spanning 12. Where kMaxPoints cuts in, the grid spans less than the size.
    const int columns = std::clamp(static_cast<int>(std::ceil(size.x / step)) + 1, 2, kMaxPoints);
    const int rows = std::clamp(static_cast<int>(std::ceil(size.y / step)) + 1, 2, kMaxPoints);
    const std::vector<Shaping> features = shapings(object());
    const float scale = 1 / std::max(wavelength, 1.f);
    // Turns the steepest walkable slope into the smallest upward part of a unit normal: 35 degrees
    // gives about 0.819, and steeper ground has less.
    const float steep_limit = std::cos(glm::radians(std::clamp(walk_slope, 0.f, 90.f)));
    // Takes the values after clamping, so two terrains whose fields differ but clamp alike share a
    // grid.
    Recipe recipe =
        recipe_of(seed, frame.position, step, columns, rows, relief, scale, steep_limit, features);
    {
        KeptGrids& kept = kept_grids();
        // Held for the lookup and the copy but not for the making below. Two threads may thus make
        // the same grid at once, which wastes work but gives equal results.
        std::lock_guard lock(kept.mutex);
        if (const KeptGrid* grid = kept.by_recipe.find(recipe)) {
            field_ = grid->field;
            steep_ = grid->steep;
            return field_;
        }
    }
    field_.cell = step;
    field_.columns = columns;
    field_.rows = rows;
    // Centres the grid's real span, which can differ from size: 51 points at step 4 start 100
    // before the object.
    field_.origin = {frame.position.x - 0.5f * step * float(columns - 1),
                     frame.position.z - 0.5f * step * float(rows - 1)};
    field_.heights.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    const auto s = static_cast<std::uint32_t>(seed);
    // Fresh for each making, since the cells do not remember which seed filled them.
    LatticeCells cells;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Vec2 p{field_.origin.x + step * float(c), field_.origin.y + step * float(r)};
            // The noise is read at world x and z, so moving the object gives it other ground
            // instead of carrying its hills along.
            const float noise = relief * swells(p.x * scale, p.y * scale, s, cells);
            field_.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                           static_cast<std::size_t>(c)] = base_ + shape(noise, features, p);
        }
    }
    field_.measure();
    // Reads normals from field_, so the heights must be complete by now.
    find_steep_cells(steep_limit);
    KeptGrids& kept = kept_grids();
    std::lock_guard lock(kept.mutex);
    kept.by_recipe.keep(std::move(recipe), KeptGrid{field_, steep_});
    return field_;
}

// Works on field_ directly because it runs inside field(), before the making is finished.
void Terrain::find_steep_cells(float limit) const {
    steep_.clear();
    const HeightField& f = field_;
    for (int r = 0; r + 1 < f.rows; ++r) {
        for (int c = 0; c + 1 < f.columns; ++c) {
            const float x = f.origin.x + f.cell * (float(c) + 0.5f);
            const float z = f.origin.y + f.cell * (float(r) + 0.5f);
            // Quarter-cell steps from the middle land on opposite sides of the diagonal from the
            // low x, low z corner to the high x, high z one. One steep side is enough to list the
            // cell.
            const float q = 0.25f * f.cell;
            // Each of the cell's two triangles.
            if (f.normal(x + q, z - q).y >= limit && f.normal(x - q, z + q).y >= limit) continue;
            steep_.push_back({x, z});
        }
    }
}

const std::vector<Vec2>& Terrain::steep_cells() const {
    // Called for its effect: steep_ is filled together with the grid.
    field();
    return steep_;
}

// Only marks the grid; the next query makes it. field_ is then overwritten in place, so a
// reference taken earlier from field() shows the new ground.
void Terrain::rebuild() { made_ = false; }

float Terrain::wetness(float above) const {
    // 1 at or below the water level, 0 from 1.5 units above it. With the level at -0.4, ground at
    // 0.35 is 0.5 wet.
    return 1 - std::clamp((above - water_level) / 1.5f, 0.f, 1.f);
}

Color Terrain::color_at(float x, float z) const {
    const float above = relief_at(x, z);
    const Vec3 n = normal(x, z);
    // Dry grass on the crests, grass in the swells, sand then mud toward the water, rock where
    // it is steep.
    const float crest = std::clamp((above - std::max(relief, 1.f) * 0.5f) / 4, 0.f, 1.f);
    // With relief 3 the drying starts 1.5 above the base and is full at 5.5, where it still leaves
    // 30% grass.
    Color c = blend(grass, dry, crest * 0.7f);
    const float wet = wetness(above);
    // The lower half of wetness goes from grass to sand, the upper half from sand to mud: 0.75 is
    // full sand, then half mud.
    c = blend(c, sand, std::clamp(wet * 2, 0.f, 1.f));
    c = blend(c, mud, std::clamp(wet * 2 - 1, 0.f, 1.f));
    // Rock starts at a slope of about 22 degrees and is full at about 43. It is blended last, so
    // it covers sand and mud as well.
    const float steep = std::clamp((0.93f - n.y) / 0.2f, 0.f, 1.f);
    c = blend(c, rock, steep);
    return c;
}

bool Terrain::walkable(float x, float z) const {
    // Reads walk_slope as it is now, while steep_cells() keeps the limit from when the grid was
    // made, until rebuild().
    return normal(x, z).y >= std::cos(glm::radians(std::clamp(walk_slope, 0.f, 90.f)));
}

// The frame is ignored because the grid already lies in world coordinates. The shape points at
// this terrain's own grid, so it must not outlive the terrain.
WorldShape Terrain::shape_at(const Frame&) const {
    WorldShape s;
    s.kind = WorldShape::Kind::Ground;
    // Must come before the lines below, which read field_ and base_ directly and rely on field()
    // having filled them.
    s.ground = &field();
    const Vec2 middle = field_.origin + 0.5f * Vec2(field_.width(), field_.depth());
    s.center = {middle.x, base_, middle.y};
    return s;
}

namespace {

// Every enabled terrain on an active object, of every world, so asking for the ground under a
// point searches no scene.
std::vector<const Terrain*>& live_terrains() {
    // Holds plain pointers and owns nothing, so a terrain must be taken out before it is gone.
    static std::vector<const Terrain*> live;
    return live;
}

bool in_world(const Terrain& t, const World& world) {
    return &t.object().scene().world() == &world;
}

}  // namespace

void Terrain::on_enable() {
    Collider::on_enable();
    live_terrains().push_back(this);
}

void Terrain::on_disable() {
    auto& live = live_terrains();
    // Keeps the others in the order they were enabled, which decides what terrain_under() picks.
    // Erasing a terrain that is not listed does nothing, so on_destroy() may repeat it after this.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Collider::on_disable();
}

void Terrain::on_destroy() {
    // Gone with its world, whether or not it was disabled first.
    auto& live = live_terrains();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void terrains_of(World& world, std::vector<const Terrain*>& out) {
    // Clearing keeps the vector's capacity, so a caller who passes the same one again seldom
    // allocates.
    out.clear();
    for (const Terrain* t : live_terrains()) {
        if (in_world(*t, world)) out.push_back(t);
    }
}

std::vector<const Terrain*> terrains_of(World& world) {
    std::vector<const Terrain*> out;
    terrains_of(world, out);
    return out;
}

const Terrain* terrain_under(World& world, float x, float z) {
    for (const Terrain* t : live_terrains()) {
        // Where terrains overlap, the one enabled first wins. covers() makes a grid that is not
        // made yet, so the first question can cost a whole making.
        if (in_world(*t, world) && t->covers(x, z)) return t;
    }
    return nullptr;
}

namespace {

void check_range(CheckReport& report, const char* field, float value, float low, float high) {
    // Written as a negated test so that NaN, which fails both comparisons, is reported too.
    if (!(value >= low && value <= high)) {
        report.push_back(std::string(field) + " is " + std::to_string(value) + "; it must be " +
                         std::to_string(low) + " to " + std::to_string(high));
    }
}

const auto reflect_terrain =
    Reflect<Terrain>("Terrain")
        .field("seed", &Terrain::seed)
        .field("size", &Terrain::size)
        .field("cell", &Terrain::cell)
        .field("relief", &Terrain::relief)
        .field("wavelength", &Terrain::wavelength)
        .field("water_level", &Terrain::water_level)
        .field("walk_slope", &Terrain::walk_slope)
        .field("grass", &Terrain::grass)
        .field("dry", &Terrain::dry)
        .field("sand", &Terrain::sand)
        .field("mud", &Terrain::mud)
        .field("rock", &Terrain::rock)
        .check([](const Terrain& t, CheckReport& report) {
            check_range(report, "size.x", t.size.x, 10, Terrain::kMaxSize);
            check_range(report, "size.y", t.size.y, 10, Terrain::kMaxSize);
            check_range(report, "cell", t.cell, 0.5f, 50);
            // Skipped when the cell is already reported as too small, which also keeps a zero out
            // of the division. Size 4000 at cell 4 needs 1001 points and passes; at cell 3 it
            // needs over 1334 and is reported.
            if (t.cell >= 0.5f && std::max(t.size.x, t.size.y) / t.cell + 1 > Terrain::kMaxPoints) {
                report.push_back("cell " + std::to_string(t.cell) + " is too fine for size " +
                                 std::to_string(std::max(t.size.x, t.size.y)) + "; at most " +
                                 std::to_string(Terrain::kMaxPoints - 1) + " cells a side");
            }
            check_range(report, "relief", t.relief, 0, Terrain::kMaxRelief);
            check_range(report, "wavelength", t.wavelength, 5, 5000);
            check_range(report, "water_level", t.water_level, -Terrain::kMaxRelief,
                        Terrain::kMaxRelief);
            check_range(report, "walk_slope", t.walk_slope, 5, 85);
        });

const auto reflect_feature =
    Reflect<TerrainFeature>("TerrainFeature")
        .field("kind", &TerrainFeature::kind)
        .field("radius", &TerrainFeature::radius)
        .field("height", &TerrainFeature::height)
        .field("edge", &TerrainFeature::edge)
        .field("points", &TerrainFeature::points)
        .check([](const TerrainFeature& f, CheckReport& report) {
            check_range(report, "radius", f.radius, 0.1f, Terrain::kMaxSize);
            check_range(report, "height", f.height, -Terrain::kMaxRelief, Terrain::kMaxRelief);
            check_range(report, "edge", f.edge, 0, Terrain::kMaxSize);
            const bool line = f.kind == TerrainFeature::river || f.kind == TerrainFeature::ravine ||
                              f.kind == TerrainFeature::track;
            if (line && f.points.size() < 2) {
                report.push_back("points has " + std::to_string(f.points.size()) +
                                 " corners; a line needs at least 2");
            }
            const GameObject* parent = f.object().parent();
            // Only the direct parent counts, just as shapings() looks only at direct children.
            const Terrain* terrain = parent ? parent->get<Terrain>() : nullptr;
            if (!terrain) {
                report.push_back("a terrain feature shapes the Terrain of its parent; \"" +
                                 f.object().name() + "\"'s parent has none");
                // The checks below measure against the parent's terrain, so they cannot run
                // without one.
                return;
            }
            const Vec3 centre = world_frame(*parent).position;
            const Frame frame = world_frame(f.object());
            std::vector<Vec3> corners;
            // Places the corners as shapings() does, so what is checked is where the feature will
            // really act.
            if (f.points.empty()) {
                corners.push_back(frame.position);
            } else {
                for (const Vec3& p : f.points) corners.push_back(frame.point(p));
            }
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const Vec3 d = corners[i] - centre;
                // Only the corners must lie inside; the radius and edge may reach over the border.
                // Height is not compared.
                if (std::fabs(d.x) > 0.5f * terrain->size.x ||
                    std::fabs(d.z) > 0.5f * terrain->size.y) {
                    report.push_back((f.points.empty() ? std::string("the feature's place")
                                                       : "points[" + std::to_string(i) + "]") +
                                     " lies outside the terrain (" + std::to_string(d.x) + ", " +
                                     std::to_string(d.z) + " from its centre; it reaches " +
                                     std::to_string(0.5f * terrain->size.x) + " by " +
                                     std::to_string(0.5f * terrain->size.y) + ")");
                }
            }
        });

}  // namespace
}  // namespace host
