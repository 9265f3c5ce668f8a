#pragma once
// Ground with relief: a heightfield from a seeded noise, shaped by the features the designer
// places under it (hills, a lake's basin, a river's bed, a ravine, flat ground for a camp, a
// track kept level enough to drive). It is the one source of the ground's height:
// - the physics tests it as a collider (ray casts hit it, the character and bodies stand on it);
// - navigation lays its walkable ground over it (host/navigation/navigation.h) and leaves out
//   its slopes steeper than walk_slope;
// - the renderer draws its triangles, and scattered scenery and spawn points sit on it.
//
// The grid is centred on the object and level with the world's axes: the object's turn and
// scale are not taken. Heights are world heights: the object's height plus the relief.
// The ground is made when first asked for, from the fields and the features found then; after
// changing either by hand, call rebuild().
//
// Features are TerrainFeature components on the terrain's children, applied in the order of
// their kinds below (so a flat camp on a hill flattens the hill, and a track runs level through
// everything), and within a kind in scene order.

#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/core/reflect.h"
#include "host/physics/collider.h"
#include "host/physics/heightfield.h"

namespace host {

class World;

class TerrainFeature : public Component {
public:
    enum Kind {
        hill,    // a rounded rise of `height` at the object, `radius` across its foot
        basin,   // a bowl `height` deep (negative) at the object, `radius` to its rim: a lake
        river,   // a bed `height` deep along `points`, `radius` from its middle to its banks
        ravine,  // a cut `height` deep along `points`, its walls dropping from `radius` over `edge`
        flat,    // level ground at `height` above the terrain's base within `radius`
        track,   // like flat, along `points`, `radius` from its middle to its sides
    };
    Kind kind = hill;
    float radius = 20;  // world units, > 0
    float height = 5;   // world units: a rise (> 0) or a depth (< 0), or a level for flat ground
    float edge =
        10;  // world units over which the feature blends into the ground (a ravine's walls), >= 0
    std::vector<Vec3> points;  // a line's corners relative to the object (river, ravine, track)
};

template <>
struct EnumNames<TerrainFeature::Kind> {
    static constexpr std::string_view type_name = "TerrainFeatureKind";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {TerrainFeature::hill, "hill"},   {TerrainFeature::basin, "basin"},
        {TerrainFeature::river, "river"}, {TerrainFeature::ravine, "ravine"},
        {TerrainFeature::flat, "flat"},   {TerrainFeature::track, "track"}};
};

class Terrain : public Collider {
public:
    static constexpr float kMaxSize = 4000;   // a side, world units
    static constexpr int kMaxPoints = 1025;   // grid points along a side
    static constexpr float kMaxRelief = 200;  // world units

    int seed = 1;
    Vec2 size{200, 200};        // full width (x) and depth (z), world units, 10 to kMaxSize
    float cell = 4;             // world units between grid points, 0.5 to 50
    float relief = 3;           // the noise's height, world units, 0 to kMaxRelief
    float wavelength = 120;     // the size of the noise's swells, world units, 5 to 5000
    float water_level = -0.4f;  // where water stands, above the base; wet ground lies near it
    float walk_slope = 35;      // degrees; steeper ground is left out of the walkable ground
    // The ground's colours: grass on the open, sand and mud by the water, rock on the steep.
    Color grass{0.66f, 0.6f, 0.32f, 1};
    Color dry{0.74f, 0.64f, 0.4f, 1};
    Color sand{0.78f, 0.7f, 0.5f, 1};
    Color mud{0.36f, 0.3f, 0.22f, 1};
    Color rock{0.5f, 0.47f, 0.43f, 1};

    // The grid, made first when needed.
    const HeightField& field() const;
    void rebuild();
    // Counts the builds of the grid, so a renderer knows when to take it again.
    int revision() const {
        field();
        return revision_;
    }
    // The ground's world height at (x, z) and whether the terrain lies there.
    float height(float x, float z) const { return field().height(x, z); }
    bool covers(float x, float z) const { return field().covers(x, z); }
    Vec3 normal(float x, float z) const { return field().normal(x, z); }
    // The relief: the ground's height above the terrain's base (its object's height).
    float relief_at(float x, float z) const { return height(x, z) - base_; }
    float base() const {
        field();
        return base_;
    }
    // How wet the ground at a grid point is, 0 to 1, from its height above the water.
    float wetness(float height_above_base) const;
    // The colour of the ground at (x, z).
    Color color_at(float x, float z) const;
    // The slope at (x, z) is gentle enough to walk.
    bool walkable(float x, float z) const;
    // The middles of the grid's cells with a triangle steeper than walk_slope, row by row: the
    // ground navigation leaves out. Made with the grid.
    const std::vector<Vec2>& steep_cells() const;

    WorldShape shape_at(const Frame& frame) const override;
    Vec3 shape_sizes() const override { return {size.x, size.y, cell}; }

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void find_steep_cells(float limit) const;

    mutable HeightField field_;
    mutable std::vector<Vec2> steep_;
    mutable bool made_ = false;
    mutable int revision_ = 0;
    mutable float base_ = 0;
};

// The first active terrain of the world's scene under (x, z), or null. Allocates nothing, so a
// frame may ask it for every walker.
const Terrain* terrain_under(World& world, float x, float z);
// The world's active terrains, in the order they were enabled.
std::vector<const Terrain*> terrains_of(World& world);
void terrains_of(World& world, std::vector<const Terrain*>& out);

}  // namespace host
