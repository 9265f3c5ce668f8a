// The trigger's overlap question agrees with the full contact test.
#include "host/physics/shapes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using host::Vec3;
using host::WorldShape;

struct Dice {
    std::uint32_t state = 7;
    float roll(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

WorldShape box(Vec3 centre, Vec3 half, Vec3 euler) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = centre;
    const host::Quat q = host::from_euler(euler);
    s.axis[0] = q * host::kRight;
    s.axis[1] = q * host::kUp;
    s.axis[2] = q * host::kForward;
    s.half = half;
    return s;
}

WorldShape sphere(Vec3 centre, float radius) {
    WorldShape s;
    s.center = s.a = s.b = centre;
    s.radius = radius;
    return s;
}

// Small boxes in, across and just outside the faces of big turned boxes, far
// from the origin too, and spheres against both.
TEST(Shapes, OverlappingAnswersWhatTheFullContactTestAnswers) {
    Dice dice;
    int overlaps = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        const float far = i % 4 == 0 ? 5000.f : 0.f;
        const Vec3 at{far + dice.roll(-50, 50), dice.roll(-5, 5), dice.roll(-50, 50)};
        const Vec3 half{dice.roll(1, 20), dice.roll(1, 4), dice.roll(1, 20)};
        const WorldShape big = box(at, half, {0, dice.roll(-180, 180), i % 3 ? 0.f : 30.f});
        // Around the big box's own extent, so many lie close to its faces.
        const Vec3 offset = big.axis[0] * dice.roll(-1.2f, 1.2f) * half.x +
                            big.axis[1] * dice.roll(-1.2f, 1.2f) * half.y +
                            big.axis[2] * dice.roll(-1.2f, 1.2f) * half.z;
        const float size = i % 5 == 0 ? 0.f : dice.roll(0.01f, 2);
        const WorldShape small = box(at + offset, Vec3(size, size * 2, size * 0.5f),
                                     {dice.roll(-90, 90), dice.roll(-180, 180), 0});
        const WorldShape ball = sphere(at + offset, size);
        for (const auto& [a, b] : {std::pair{small, big}, std::pair{big, small},
                                   std::pair{ball, big}, std::pair{big, ball}}) {
            const auto c = host::contact(a, b, 0);
            const bool expected = c && c->depth > 0;
            ASSERT_EQ(host::overlapping(a, b), expected) << "case " << i;
            (expected ? overlaps : apart) += 1;
        }
    }
    EXPECT_GT(overlaps, 20000);
    EXPECT_GT(apart, 10000);
}

}  // namespace
