// The floating coin text.
#include "effects/FloatingText.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

// Runs the floating text frame by frame and checks its height, opacity and visibility. The text
// sits under a raised canvas, so its world height starts at 300 + 20 = 320 and differs from its
// local one. One value, alphaValue, serves as both remaining life in seconds and opacity: it falls
// by 1 a second while the text rises by 100. Going below zero hides the object, which puts the
// start values back for the next showing.
struct Floating : support::Screen {
    explicit Floating(float life, float frame_time = support::kFrame) {
        world.set_frame_time(frame_time);
        open("LevelComplet", [this, life](host::Scene& s) {
            host::GameObject& canvas = s.create_object("Canvas");
            canvas.transform().set_position({0, 300, 0});
            host::GameObject& object = s.create_object("Coins", &canvas);
            object.transform().set_local_position({10, 20, 0});
            text = &object.add<host::Text>();
            floating = &object.add<FloatingText>();
            floating->alphaValue = life;
        });
    }
    host::GameObject& object() const { return floating->object(); }
    float height() const { return object().transform().position().y; }

    host::Text* text = nullptr;
    FloatingText* floating = nullptr;
};

TEST(FloatingText, RisesWhileFadingThenHidesAndReplaysFromItsStart) {
    Floating f(1, 1.f / 60.f);
    host::LogCapture log;
    f.world.step();
    // The fixture never assigns txt; the component finds the text on its own object.
    EXPECT_EQ(f.floating->txt.get(), f.text);
    EXPECT_FLOAT_EQ(f.floating->start_alpha, 1);
    EXPECT_FLOAT_EQ(f.floating->start_position.y, 320);
    EXPECT_NEAR(f.height(), 320 + 100.f / 60, 1e-3);
    EXPECT_NEAR(f.text->color.a, 1 - 1.f / 60, 1e-5);
    EXPECT_EQ(f.text->color.r, 1);

    int frames = 1;
    // The bound of 200 ends the loop even if the text never hides. Since 1/60 has no exact binary
    // form, the life may need a 60th, 61st or 62nd frame to pass zero.
    while (f.object().active_self() && frames < 200) {
        f.world.step();
        ++frames;
    }
    EXPECT_NEAR(frames, 61, 1);
    EXPECT_EQ(log.lines().size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(log.lines().back(), "fade");
    // Hidden: back at its start, at full life.
    EXPECT_FLOAT_EQ(f.floating->alphaValue, 1);
    EXPECT_FLOAT_EQ(f.height(), 320);

    f.object().set_active(true);
    f.world.step();
    EXPECT_NEAR(f.height(), 320 + 100.f / 60, 1e-3);
    EXPECT_NEAR(f.text->color.a, 1 - 1.f / 60, 1e-5);
}

// At exactly zero the text neither moves nor hides, since hiding needs a life below zero. It stays
// at 320 + 64 * 100 / 64 = 420, fully transparent.
TEST(FloatingText, ALifeLandingExactlyOnZeroStaysShownAndStill) {
    Floating f(1);  // 64 frames of 1/64 s use up the life exactly
    f.world.step_frames(64);
    EXPECT_FLOAT_EQ(f.floating->alphaValue, 0);
    EXPECT_TRUE(f.object().active_self());
    EXPECT_FLOAT_EQ(f.height(), 420);
    f.world.step_frames(10);
    EXPECT_TRUE(f.object().active_self());
    EXPECT_FLOAT_EQ(f.height(), 420);
    EXPECT_FLOAT_EQ(f.text->color.a, 0);
}

TEST(FloatingText, ALifeAboveOneLastsThatManySeconds) {
    Floating f(2.51f);
    f.world.step();
    EXPECT_GT(f.text->color.a, 1);  // the widget shows it fully opaque
    // 159 more frames make 160, or 2.5 s, and leave 0.01 of the life. The next frame takes
    // 0.015625 and drops it below zero.
    f.run(2.484375);                // 2.5 s
    EXPECT_TRUE(f.object().active_self());
    f.world.step();
    EXPECT_FALSE(f.object().active_self());
}

TEST(FloatingText, APauseHoldsIt) {
    Floating f(1);
    f.world.step();
    const float height = f.height();
    f.world.set_time_scale(0);
    f.run(3);
    EXPECT_FLOAT_EQ(f.height(), height);
    EXPECT_TRUE(f.object().active_self());
}

// The start values are recorded at the first start. Hiding before that must not put unrecorded
// values over the designed ones.
TEST(FloatingText, HiddenBeforeItsFirstStartItKeepsTheDesignersValues) {
    Floating f(0.75f);
    f.object().set_active(false);  // before the first frame: never started
    f.world.step();
    EXPECT_FLOAT_EQ(f.floating->alphaValue, 0.75f);
    EXPECT_FLOAT_EQ(f.height(), 320);
}

}  // namespace
