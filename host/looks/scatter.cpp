/*
 * Turns a seed and a few ranges into a repeatable list of pieces, then turns that list into
 * upright world shapes for navigation to cut round. The layout is worked out afresh on each call
 * and nothing is cached, so footprints() calls pieces() itself and matches it index for index.
 * Repeatability rests on the order in which random numbers are drawn. A registration at the end
 * exposes the fields by name and checks their ranges.
 */
#include "host/looks/scatter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "host/core/object.h"
#include "host/core/reflect.h"

namespace host {
namespace {

// Floats from the generator's raw words, since the standard distributions may differ between
// library versions and the layout must not.
class Draw {
public:
    // A negative seed is valid: the cast wraps it modulo 2^32, so -1 seeds with 4294967295.
    explicit Draw(int seed) : engine_(static_cast<std::uint32_t>(seed)) {}
    // Dropping 8 of the 32 bits leaves 24, which a float holds exactly; the largest result is
    // 16777215/16777216, so rounding never gives 1.
    float unit() { return static_cast<float>(engine_() >> 8) / 16777216.f; }  // [0, 1)
    float between(float low, float high) { return low + (high - low) * unit(); }

private:
    std::mt19937 engine_;
};

// Bounds how long a clearing that covers the whole area can keep the layout searching.
constexpr int kTriesPerPiece = 8;

}  // namespace

std::vector<Scatter::Piece> Scatter::pieces() const {
    std::vector<Piece> out;
    // Must come before the reserve, where a negative count would turn into a huge size.
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    Draw draw(seed);
    for (int i = 0; i < count; ++i) {
        // A piece that lands in a clearing on all its tries is left out, so the result can hold
        // fewer than count pieces.
        for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
            Piece piece;
            // Each attempt takes five numbers in a fixed order (x, z, yaw, scale, shade) before
            // any rejection. Reordering them, or testing the spot earlier, would change existing
            // layouts.
            piece.spot = {draw.between(-area.x, area.x), 0, draw.between(-area.y, area.y)};
            piece.yaw = draw.between(0, 360);
            piece.scale = draw.between(1 - scale_jitter, 1 + scale_jitter);
            piece.shade = draw.between(1 - color_jitter, 1 + color_jitter);
            // The strict comparison means a clear_radius of 0 rejects nothing.
            if (glm::length(Vec2{piece.spot.x, piece.spot.z}) < clear_radius) continue;
            const bool in_clearing =
                std::any_of(clearings.begin(), clearings.end(), [&](const Vec3& c) {
                    return glm::length(Vec2{piece.spot.x - c.x, piece.spot.z - c.z}) < clear_radius;
                });
            if (in_clearing) continue;
            out.push_back(piece);
            break;
        }
    }
    return out;
}

std::vector<WorldShape> Scatter::footprints() const {
    std::vector<WorldShape> out;
    if (shape == Look::plane) return out;
    const Frame f = world_frame(object());
    // A mirrored object has a negative scale; the absolute value keeps extents and radii positive.
    const Vec3 grow = glm::abs(f.scale);
    const float across = std::max(grow.x, grow.z);
    const std::vector<Piece> layout = pieces();
    out.reserve(layout.size());
    for (const Piece& piece : layout) {
        const Quat yaw = axis_angle(kUp, piece.yaw);
        // The offset turns and scales with its piece before the object's frame applies.
        const Vec3 centre = f.point(piece.spot + yaw * (piece.scale * offset));
        WorldShape s;
        if (shape == Look::box) {
            const Quat turn = f.rotation * yaw;
            s.kind = WorldShape::Kind::Box;
            s.center = centre;
            s.axis[0] = glm::normalize(turn * kRight);
            s.axis[1] = glm::normalize(turn * kUp);
            s.axis[2] = glm::normalize(turn * kForward);
            s.half = 0.5f * piece.scale * size * grow;
            s.a = s.b = centre;
        } else {
            const float radius = 0.5f * piece.scale * std::max(size.x, size.z) * across;
            const float half_height = 0.5f * piece.scale * size.y * grow.y;
            // The caps add the radius at both ends, so the segment is shorter by that much. Size
            // 1x4x1 at scale 1 gives radius 0.5, half height 2 and reach 1.5; a piece lower than
            // wide gets reach 0, a sphere.
            const float reach = std::max(half_height - radius, 0.f);
            s.kind = WorldShape::Kind::Capsule;
            s.center = centre;
            s.radius = radius;
            s.a = centre - kUp * reach;
            s.b = centre + kUp * reach;
        }
        out.push_back(s);
    }
    return out;
}

namespace {

const auto reflect_scatter =
    Reflect<Scatter>("Scatter")
        .field("seed", &Scatter::seed)
        .field("count", &Scatter::count)
        .field("area", &Scatter::area)
        .field("clear_radius", &Scatter::clear_radius)
        .field("clearings", &Scatter::clearings)
        .field("shape", &Scatter::shape)
        .field("size", &Scatter::size)
        .field("offset", &Scatter::offset)
        .field("color", &Scatter::color)
        .field("scale_jitter", &Scatter::scale_jitter)
        .field("color_jitter", &Scatter::color_jitter)
        .field("blocks_walking", &Scatter::blocks_walking)
        .field("sway", &Scatter::sway)
        .check([](const Scatter& s, CheckReport& report) {
            // Each test appends its own message, so one pass reports several problems together.
            if (s.count < 0 || s.count > Scatter::kMaxCount) {
                report.push_back("count is " + std::to_string(s.count) + "; it must be 0 to " +
                                 std::to_string(Scatter::kMaxCount));
            }
            std::string problem = negative_size_problem("size", s.size);
            if (!problem.empty()) report.push_back(std::move(problem));
            if (s.area.x < 0 || s.area.y < 0) {
                report.push_back("area has a negative side; give half the width and depth, >= 0");
            }
            if (s.clear_radius < 0) report.push_back("clear_radius must be at least 0");
            // At the limit of 0.9 a scale still lies between 0.1 and 1.9, so no piece vanishes or
            // flips.
            if (s.scale_jitter < 0 || s.scale_jitter > 0.9f) {
                report.push_back("scale_jitter must be 0 to 0.9");
            }
            if (s.color_jitter < 0 || s.color_jitter > 0.9f) {
                report.push_back("color_jitter must be 0 to 0.9");
            }
            if (!(s.sway >= 0 && s.sway <= 1)) report.push_back("sway must be 0 to 1");
            if (s.blocks_walking && s.shape == Look::plane) {
                report.push_back(
                    "blocks_walking on planes blocks nothing; a plane has no footprint");
            }
        });

}  // namespace
}  // namespace host
