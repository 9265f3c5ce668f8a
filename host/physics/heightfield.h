#pragma once
// A grid of ground heights over a rectangle in x and z, the shape the physics tests a terrain
// as. Between the grid's points the ground is two flat triangles per cell, split along the
// diagonal from the cell's low-x low-z corner to its high-x high-z corner, so a height asked for
// anywhere is exactly the height of the triangles a renderer draws from the same grid.
//
// It has no underside: whatever is below it is pushed up onto it, since nothing belongs inside
// the ground (a spawn point a hill grew over, a body that fell through in one long step).

#include <optional>
#include <vector>

#include "host/core/math.h"

namespace host {

struct HeightField {
    Vec2 origin{0};              // world x and z of the grid's first point (its low corner)
    float cell = 1;              // world units between grid points, > 0
    int columns = 0;             // points along x, >= 2 for a field that holds anything
    int rows = 0;                // points along z
    std::vector<float> heights;  // world y, row by row (z major), columns * rows

    bool empty() const { return columns < 2 || rows < 2; }
    float width() const { return cell * static_cast<float>(columns - 1); }
    float depth() const { return cell * static_cast<float>(rows - 1); }
    float at(int column, int row) const {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column)];
    }
    // Over the grid (edges included).
    bool covers(float x, float z) const;
    // The ground's height at (x, z); beyond the edges, the height at the nearest edge.
    float height(float x, float z) const;
    // The up-facing unit normal of the triangle under (x, z).
    Vec3 normal(float x, float z) const;
    // Where a ray (unit direction) first meets the ground within max_distance over the grid, as
    // the distance along it and the normal there.
    struct Hit {
        float distance = 0;
        Vec3 normal{0, 1, 0};
    };
    std::optional<Hit> ray(Vec3 origin, Vec3 direction, float max_distance) const;
    float lowest() const { return low_; }
    float highest() const { return high_; }
    // Takes the lowest and highest heights again, over the whole grid and over each block of
    // cells; call after filling `heights`.
    void measure();

private:
    // A ray is tested against the ground every quarter cell, and a shot crosses hundreds of
    // cells high over it: the highest point of each block of kBlock × kBlock cells tells the
    // stretches where it cannot meet the ground without asking for the height there.
    static constexpr int kBlock = 8;
    // Over (x, z), surely: the ground under it anywhere in its block is lower than `y`.
    bool surely_above(float x, float z, float y) const;

    float low_ = 0, high_ = 0;
    std::vector<float> block_high_;  // block by block, row by row; empty until measured
    int block_columns_ = 0;
};

}  // namespace host
