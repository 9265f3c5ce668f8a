// The level caption typed after a short wait.
#include "effects/TypedCaption.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

// Starts the caption at a given level with a designed text and samples the widget at times counted
// from its start. The level must be stored before the scene opens, and the constructor's one step
// runs the start. From there the caption waits 2 s of game time, then shows its first unit and
// adds one every 0.04 s.
struct Caption : support::Screen {
    Caption(int level, const char* designed) {
        prefs.set_int("Level", level);
        open("GamePlay", [this, designed](host::Scene& s) {
            host::GameObject& object = s.create_object("Caption");
            shown = &object.add<host::Text>();
            shown->text = designed;
            caption = &object.add<TypedCaption>();
            caption->text = shown;
        });
        world.step();  // the start: the wait begins 1/64 s into the run
    }
    // Runs to `seconds` after the start.
    void at(double seconds) {
        // The start itself took one frame, so that frame is added to reach the same moment on the
        // world's clock. A time between two frames is rounded up to the next one.
        const double target = seconds + support::kFrame;
        while (world.time().time + 1e-9 < target) world.step();
    }
    host::Text* shown = nullptr;
    TypedCaption* caption = nullptr;
};

TEST(TypedCaption, LevelOneWaitsTwoSecondsThenTypesItsCaptionInTwentyTwoSteps) {
    const std::string line = "This Is Your Target...";
    ASSERT_EQ(line.size(), 22u);
    Caption c(1, "designed");
    c.at(1.984375);
    EXPECT_EQ(c.shown->text, "designed");
    c.at(2);
    EXPECT_EQ(c.shown->text, "T");
    EXPECT_EQ(c.caption->words_, line);
    for (std::size_t step = 1; step < line.size(); ++step) {
        // 0.04 s is not a whole number of 1/64 s frames, so the checks bracket each due time. For
        // step 1, due at 2.04 s, they sample at 2.03125 s and 2.0625 s.
        c.at(2 + 0.04 * step - 0.015625);  // just before the next character is due
        EXPECT_EQ(c.shown->text, line.substr(0, step)) << step;
        c.at(2 + 0.04 * step + 0.015625);
        EXPECT_EQ(c.shown->text, line.substr(0, step + 1)) << step;
    }
}

TEST(TypedCaption, EachLevelTypesItsCaptionOrTheDesignedText) {
    struct Case {
        int level;
        const char* typed;
    };
    // Levels 1 and 2 have their own captions; 3 and 0 fall back to the text already in the widget.
    // The longest, 25 units, ends at 2 + 24 * 0.04 = 2.96 s, well before the check at 4 s.
    const Case cases[] = {{1, "This Is Your Target..."},
                          {2, "Zebra in safari jungle..."},
                          {3, "Find the herd"},
                          {0, "Find the herd"}};
    for (const Case& c : cases) {
        Caption caption(c.level, "Find the herd");
        caption.at(4);
        EXPECT_EQ(caption.shown->text, c.typed) << c.level;
        EXPECT_EQ(caption.caption->words_, c.typed) << c.level;
    }
}

TEST(TypedCaption, TypingCountsSixteenBitTextUnits) {
    // "é" is one unit; the emoji is two, so it shows after the second of them.
    Caption c(3, "a\u00e9\U0001F98Cb");
    // Entry 2 repeats entry 1 because the first half of the emoji adds nothing visible.
    const char* steps[] = {"a", "a\u00e9", "a\u00e9", "a\u00e9\U0001F98C", "a\u00e9\U0001F98Cb"};
    for (int i = 0; i < 5; ++i) {
        c.at(2 + 0.04 * i + 0.015625);
        EXPECT_EQ(c.shown->text, steps[i]) << i;
    }
}

TEST(TypedCaption, APauseHoldsTheWaitAndTheTyping) {
    Caption c(1, "");
    c.at(2.1);
    const std::string typed = c.shown->text;
    c.world.set_time_scale(0);
    c.run(5);
    EXPECT_EQ(c.shown->text, typed);
    c.world.set_time_scale(1);
    // By 2.1 s three units are out. The other 19 need at most 19 * 0.04 = 0.76 s, so one second of
    // running time finishes the line.
    c.run(1);
    EXPECT_EQ(c.shown->text, "This Is Your Target...");
}

}  // namespace
