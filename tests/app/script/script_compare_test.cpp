// Comparing what the game shows with what a script expects: the regular-expression search and
// what a failure says.
#include "app/script/script_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace {

app::Word word(std::string text) {
    app::Word w;
    w.quoted.assign(text.size(), false);
    w.text = std::move(text);
    return w;
}

// Inputs that a backtracking matcher turns into a stack overflow or minutes of work: a
// matcher linear in the text answers each at once, rightly.
TEST(ScriptCompare, ARegularExpressionSearchIsLinearInTheText) {
    struct Case {
        const char* label;
        std::string text;
        const char* pattern;
        bool holds;
    };
    const Case cases[] = {
        {"a long run of one letter", std::string(50'000, 'z'), "^z+$", true},
        {"a long run with a wrong end", std::string(50'000, 'z') + "y", "^z+$", false},
        {"an ambiguous alternation", std::string(30, 'a'), "^(a|a)*b$", false},
        {"an ambiguous alternation that ends well", std::string(30, 'a') + "b", "^(a|a)*b$", true},
        {"nested repeats", std::string(10'000, 'a'), "^(a*)*$", true},
        {"a search anywhere", "Kill 3 deer", "[0-9]+ deer", true},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool held = app::compare_text("text", c.text, word("=~"), word(c.pattern), error);
        EXPECT_EQ(held, c.holds) << c.label << ": " << error;
        if (!c.holds) {
            EXPECT_NE(error.find("expected text =~"), std::string::npos) << c.label;
        }
    }
}

TEST(ScriptCompare, APatternThatIsNotARegularExpressionSaysWhy) {
    for (const char* pattern : {"[", "(a", "a{2,1}", "(?<=a)b"}) {
        std::string error;
        EXPECT_FALSE(app::compare_text("text", "abc", word("=~"), word(pattern), error));
        EXPECT_EQ(error.rfind("\"" + std::string(pattern) + "\" is not a regular expression (", 0),
                  0u)
            << error;
    }
}

// A failed check on a huge text still says what it got in one readable line.
TEST(ScriptCompare, AFailureShowsTheStartOfALongTextAndItsLength) {
    const std::string huge(5'000'000, 'z');
    std::string error;
    EXPECT_FALSE(app::compare_text("text", huge, word("=="), word("zz"), error));
    EXPECT_LT(error.size(), 400u);
    EXPECT_NE(error.find(", got \"" + std::string(200, 'z') + "...\" (5000000 characters)"),
              std::string::npos)
        << error.substr(0, 400);

    // A short text is shown whole.
    EXPECT_FALSE(app::compare_text("text", "Kill 3 deer", word("=="), word("Kill 2 deer"), error));
    EXPECT_EQ(error, "expected text == \"Kill 2 deer\", got \"Kill 3 deer\"");
}

}  // namespace
