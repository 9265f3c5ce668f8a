#include "host/looks/scatter.h"

#include <cstdint>
#include <random>
#include <string>

#include "host/core/reflect.h"

namespace host {
namespace {

// Floats from the generator's raw words, since the standard distributions may differ between
// library versions and the layout must not.
class Draw {
public:
    explicit Draw(int seed) : engine_(static_cast<std::uint32_t>(seed)) {}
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
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    Draw draw(seed);
    for (int i = 0; i < count; ++i) {
        for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
            Piece piece;
            piece.spot = {draw.between(-area.x, area.x), 0, draw.between(-area.y, area.y)};
            piece.yaw = draw.between(0, 360);
            piece.scale = draw.between(1 - scale_jitter, 1 + scale_jitter);
            piece.shade = draw.between(1 - color_jitter, 1 + color_jitter);
            if (glm::length(Vec2{piece.spot.x, piece.spot.z}) < clear_radius) continue;
            out.push_back(piece);
            break;
        }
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
        .field("shape", &Scatter::shape)
        .field("size", &Scatter::size)
        .field("offset", &Scatter::offset)
        .field("color", &Scatter::color)
        .field("scale_jitter", &Scatter::scale_jitter)
        .field("color_jitter", &Scatter::color_jitter)
        .check([](const Scatter& s, CheckReport& report) {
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
            if (s.scale_jitter < 0 || s.scale_jitter > 0.9f) {
                report.push_back("scale_jitter must be 0 to 0.9");
            }
            if (s.color_jitter < 0 || s.color_jitter > 0.9f) {
                report.push_back("color_jitter must be 0 to 0.9");
            }
        });

}  // namespace
}  // namespace host
