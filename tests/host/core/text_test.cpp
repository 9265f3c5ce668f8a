/*
 * Checks that numbers and flags turn into the expected text, and that control characters in logged
 * text cannot start a new line or reach the terminal.
 */
#include "host/core/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, AmountsUseTheShortestGeneralForm) {
    struct Case {
        float value;
        const char* expected;
    };
    // Large amounts must stay free of exponents, 0.1f must not show the digits of its binary
    // value, and negative zero loses its sign.
    const Case cases[] = {
        {500.f, "500"},       {1500.f, "1500"},    {0.5f, "0.5"},   {10000.f, "10000"},
        {100000.f, "100000"}, {0.1f, "0.1"},       {-5.f, "-5"},    {0.f, "0"},
        {-0.f, "0"},          {1234.5f, "1234.5"}, {0.05f, "0.05"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::text(c.value), c.expected) << c.value;
}

TEST(Text, FlagsAreCapitalised) {
    EXPECT_EQ(host::text(true), "True");
    EXPECT_EQ(host::text(false), "False");
}

}  // namespace

#include "host/core/log.h"

namespace {

TEST(Log, ControlCharactersFromSceneTextAreEscapedNotPassedThrough) {
    host::LogCapture capture;
    host::log("collided---", std::string("Rock\nfake line\x1b[2J"));
    // One captured line proves that the newline was written as a backslash and an n and did not
    // split the entry.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "collided---Rock\\nfake line\\x1b[2J");
}

}  // namespace
