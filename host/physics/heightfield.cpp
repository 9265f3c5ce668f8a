/*
 * Answers height, normal and ray queries over a grid of ground heights. A query turns world x and
 * z into a cell and the fractions across it, then reads the corners of the one triangle under that
 * point. The ray query narrows its range to the grid's box, marches along it in quarter-cell steps
 * and bisects the step that meets the ground. Its vertical limits and the blocks it uses to skip
 * high stretches come from measure(), so they hold only for the heights last measured.
 */
#include "host/physics/heightfield.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {
namespace {

struct Place {
    int column, row;  // the cell
    float u, v;       // across it, 0 to 1
};

// Needs at least two points each way. The far edge belongs to the last cell at fraction 1: with 5
// columns, cell 2 and origin 0, x = 8 gives gx = 4, column min(4, 3) = 3 and u = 1, so column + 1
// stays in the grid.
Place place(const HeightField& f, float x, float z) {
    const float gx = std::clamp((x - f.origin.x) / f.cell, 0.f, float(f.columns - 1));
    const float gz = std::clamp((z - f.origin.y) / f.cell, 0.f, float(f.rows - 1));
    const int c = std::min(static_cast<int>(gx), f.columns - 2);
    const int r = std::min(static_cast<int>(gz), f.rows - 2);
    return {c, r, gx - float(c), gz - float(r)};
}

// Clips the ray's parameter range to a slab; false when it misses it.
bool clip(float origin, float direction, float low, float high, float& t0, float& t1) {
    // Parallel to the slab, where dividing would blow up: the ray is inside all along or not at
    // all, and the range stays as it was.
    if (std::fabs(direction) < 1e-9f) return origin >= low && origin <= high;
    float a = (low - origin) / direction, b = (high - origin) / direction;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

}  // namespace

bool HeightField::covers(float x, float z) const {
    return !empty() && x >= origin.x && x <= origin.x + width() && z >= origin.y &&
           z <= origin.y + depth();
}

float HeightField::height(float x, float z) const {
    if (empty()) return heights.empty() ? 0 : heights.front();
    const Place p = place(*this, x, z);
    const float h00 = at(p.column, p.row), h11 = at(p.column + 1, p.row + 1);
    // The triangle with the high-x low-z corner; on the diagonal both formulas agree. Heights h00
    // = 0, h10 = 4, h11 = 6 at u = 0.5, v = 0.25 give 0 + 2 + 0.5 = 2.5.
    if (p.u >= p.v) {
        const float h10 = at(p.column + 1, p.row);
        return h00 + p.u * (h10 - h00) + p.v * (h11 - h10);
    }
    const float h01 = at(p.column, p.row + 1);
    return h00 + p.v * (h01 - h00) + p.u * (h11 - h01);
}

Vec3 HeightField::normal(float x, float z) const {
    if (empty()) return kUp;
    const Place p = place(*this, x, z);
    const float h00 = at(p.column, p.row), h11 = at(p.column + 1, p.row + 1);
    float dx, dz;
    if (p.u >= p.v) {
        const float h10 = at(p.column + 1, p.row);
        dx = h10 - h00;
        dz = h11 - h10;
    } else {
        const float h01 = at(p.column, p.row + 1);
        dz = h01 - h00;
        dx = h11 - h01;
    }
    // The differences are per cell, so dividing by the cell size makes them slopes.
    return glm::normalize(Vec3(-dx / cell, 1, -dz / cell));
}

std::optional<HeightField::Hit> HeightField::ray(Vec3 o, Vec3 d, float max_distance) const {
    // Written negated so that a NaN distance is refused too.
    if (empty() || !(max_distance >= 0)) return std::nullopt;
    float t0 = 0, t1 = max_distance;
    if (!clip(o.x, d.x, origin.x, origin.x + width(), t0, t1) ||
        !clip(o.z, d.z, origin.y, origin.y + depth(), t0, t1) ||
        !clip(o.y, d.y, lowest() - 1e-3f, highest() + 1e-3f, t0, t1)) {
        return std::nullopt;
    }
    auto above = [&](float t) {
        const Vec3 p = o + d * t;
        return p.y - height(p.x, p.z);
    };
    // Only the sign of a step's height over the ground matters until the one that meets it.
    auto above_or_clear = [&](float t) {
        const Vec3 p = o + d * t;
        return surely_above(p.x, p.z, p.y) ? 1.f : p.y - height(p.x, p.z);
    };
    // A ray that starts below the ground does not hit it from inside.
    float previous = above(t0);
    // A ray that enters the grid's box from outside (t0 > 0) below the ground goes on, but can hit
    // only after a step has ended at or above it.
    if (previous < 0 && t0 == 0) return std::nullopt;
    const float step = cell * 0.25f;
    for (float t = t0; t < t1;) {
        const float next_t = std::min(t + step, t1);
        const float next = above_or_clear(next_t);
        if (previous >= 0 && next <= 0) {
            float lo = t, hi = next_t;
            // Each halving keeps hi at or below the ground, so the distance returned is on the far
            // side of the crossing.
            for (int i = 0; i < 24; ++i) {
                const float mid = 0.5f * (lo + hi);
                (above(mid) > 0 ? lo : hi) = mid;
            }
            const Vec3 p = o + d * hi;
            return Hit{hi, normal(p.x, p.z)};
        }
        previous = next;
        t = next_t;
    }
    return std::nullopt;
}

void HeightField::measure() {
    block_high_.clear();
    block_columns_ = 0;
    if (heights.empty()) {
        low_ = high_ = 0;
        return;
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    low_ = *low;
    high_ = *high;
    // Without blocks surely_above() answers false, and the ray asks for the height at each step
    // instead.
    if (empty() || heights.size() != static_cast<std::size_t>(columns) * std::size_t(rows)) return;
    // A block's cells reach the first points of the next block.
    block_columns_ = (columns - 2) / kBlock + 1;
    const int block_rows = (rows - 2) / kBlock + 1;
    block_high_.assign(static_cast<std::size_t>(block_columns_) * std::size_t(block_rows),
                       -std::numeric_limits<float>::infinity());
    for (int r = 0; r < rows; ++r) {
        // A point is a corner of the cells before and after it, so one on a block's border counts
        // in both: row 8 goes to blocks 7 / 8 = 0 and 8 / 8 = 1.
        const int br_low = std::max(r - 1, 0) / kBlock, br_high = std::min(r, rows - 2) / kBlock;
        for (int c = 0; c < columns; ++c) {
            const int bc_low = std::max(c - 1, 0) / kBlock;
            const int bc_high = std::min(c, columns - 2) / kBlock;
            const float h = at(c, r);
            for (int br = br_low; br <= br_high; ++br) {
                for (int bc = bc_low; bc <= bc_high; ++bc) {
                    float& b = block_high_[std::size_t(br) * std::size_t(block_columns_) +
                                           std::size_t(bc)];
                    b = std::max(b, h);
                }
            }
        }
    }
}

bool HeightField::surely_above(float x, float z, float y) const {
    // False means not known, not below.
    if (block_high_.empty()) return false;
    const Place p = place(*this, x, z);
    const float high = block_high_[std::size_t(p.row / kBlock) * std::size_t(block_columns_) +
                                   std::size_t(p.column / kBlock)];
    // With room for the rounding of a height between the points, so the answer is never the
    // opposite of height()'s.
    return y > high + 1e-3f + 1e-5f * std::fabs(high);
}

}  // namespace host
