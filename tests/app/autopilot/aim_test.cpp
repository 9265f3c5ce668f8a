// The aiming arithmetic the autopilot turns and shoots by.

#include "app/autopilot/aim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "player/PlayerInput.h"

namespace {

TEST(Aim, HeadingAndElevationFollowTheHostAxes) {
    struct Case {
        host::Vec3 direction;
        float heading, elevation;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0, 0},    {{1, 0, 0}, 90, 0}, {{-1, 0, 0}, -90, 0},
        {{0, 0, -1}, 180, 0}, {{0, 1, 1}, 0, 45}, {{1, -1, 0}, 90, -45},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(app::heading(c.direction), c.heading, 1e-4f);
        EXPECT_NEAR(app::elevation(c.direction), c.elevation, 1e-4f);
    }
}

TEST(Aim, ErrorTakesTheShortWayRound) {
    // Looking at a heading of 170, wanting -170: 20 to the right, not 340 to the left.
    const host::Vec3 looking{std::sin(170 * 3.14159265f / 180), 0,
                             std::cos(170 * 3.14159265f / 180)};
    const host::Vec3 wanted{std::sin(-170 * 3.14159265f / 180), 0,
                            std::cos(-170 * 3.14159265f / 180)};
    EXPECT_NEAR(app::aim_error(looking, wanted).yaw, 20, 1e-3f);
    EXPECT_NEAR(app::aim_error(wanted, looking).yaw, -20, 1e-3f);
    EXPECT_NEAR(app::wrap_degrees(540), -180, 1e-4f);
    EXPECT_NEAR(app::wrap_degrees(-190), 170, 1e-4f);
}

TEST(Aim, LookCommandTakesItsGainAndSaturates) {
    // 3 degrees per unit: 2 degrees of error at gain 0.5 is a third of a unit.
    const host::Vec2 small = app::look_command({2, -2}, 3, 0.5f);
    EXPECT_NEAR(small.x, 1.f / 3, 1e-5f);
    EXPECT_NEAR(small.y, -1.f / 3, 1e-5f);
    const host::Vec2 big = app::look_command({90, -90}, 3, 0.5f);
    EXPECT_EQ(big, host::Vec2(1, -1));
    EXPECT_EQ(app::look_command({10, 10}, 0), host::Vec2(0));
}

// What the touch controls make of a gamepad stick: the dead zone, then the quadratic look
// acceleration (see PlayerInput).
host::Vec2 look_from_stick(host::Vec2 stick, float deadzone, float frame_factor) {
    const host::Vec2 v = PlayerInput::ApplyDeadZone(stick, deadzone);
    return {v.x * std::fabs(v.x) * frame_factor, v.y * std::fabs(v.y) * frame_factor};
}

TEST(Aim, GamepadStickGivesTheLookAsked) {
    const host::Vec2 looks[] = {{0.3f, 0}, {-0.05f, 0.2f}, {0.35f, -0.35f}, {0, -0.01f}};
    for (const float deadzone : {0.f, 0.25f, 0.6f}) {
        for (const float factor : {1.f, 0.8f}) {
            for (const host::Vec2 look : looks) {
                const host::Vec2 stick = app::gamepad_stick_for(look, deadzone, factor);
                const host::Vec2 back = look_from_stick(stick, deadzone, factor);
                EXPECT_NEAR(back.x, look.x, 1e-4f) << deadzone << " " << factor;
                EXPECT_NEAR(back.y, look.y, 1e-4f) << deadzone << " " << factor;
            }
        }
    }
    EXPECT_EQ(app::gamepad_stick_for({0, 0}, 0.25f, 1), host::Vec2(0));
}

TEST(Aim, GamepadStickBeyondFullTiltKeepsItsDirection) {
    const host::Vec2 stick = app::gamepad_stick_for({4, 4}, 0.25f, 1);
    EXPECT_NEAR(glm::length(stick), 1, 1e-5f);
    EXPECT_NEAR(stick.x, stick.y, 1e-6f);
}

// Flies an arrow the way the kit does (gravity along each small step) and says how far above or
// below the mark it passes at the mark's distance.
float miss_at(float elevation_degrees, float ahead, float rise, float speed, float gravity) {
    const float a = elevation_degrees * 3.14159265f / 180;
    float x = 0, y = 0, vx = speed * std::cos(a), vy = speed * std::sin(a);
    const float dt = 1e-4f;
    while (x < ahead) {
        x += vx * dt;
        vy -= gravity * dt;
        y += vy * dt;
    }
    return y - rise;
}

TEST(Aim, ArrowElevationDropsTheArrowOnTheMark) {
    struct Case {
        float ahead, rise;
    };
    for (const Case c : {Case{20, 0}, Case{40, 1.5f}, Case{35, -2}, Case{10, 3}}) {
        const auto up = app::arrow_elevation(c.ahead, c.rise, 40, 9.81f);
        ASSERT_TRUE(up) << c.ahead;
        EXPECT_NEAR(miss_at(*up, c.ahead, c.rise, 40, 9.81f), 0, 0.05f) << c.ahead << " " << c.rise;
    }
    EXPECT_FALSE(app::arrow_elevation(500, 0, 40, 9.81f));  // beyond the longest throw
    EXPECT_NEAR(*app::arrow_elevation(10, 10, 40, 0), 45, 1e-4f);
}

}  // namespace
