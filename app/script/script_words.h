#pragma once
// The words of a scenario-script line. A word may mix quoted and plain
// parts (`"Gazelle (1)":AnimalHealth`), and a quoted character is never
// punctuation of a path, so each character remembers whether it was quoted.

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Word {
    std::string text;
    std::vector<bool> quoted;  // per character of text
    bool any_quoted = false;   // the word had quotes, even "" (an empty text)

    bool is(std::string_view plain) const { return !any_quoted && text == plain; }
};

// Splits a line into words. Words are separated by blanks; `"..."` quotes,
// with \" and \\ inside; `#` at the start of a word, outside quotes, begins a
// comment. False, with the reason, on an unterminated quote or a bad escape.
bool split_words(std::string_view line, std::vector<Word>& words, std::string& error);

// `text` in double quotes for a message; a text past 200 characters shows its first 200 and how
// long it is, so a failed check on a huge text still prints one readable line.
std::string in_quotes(const std::string& text);

}  // namespace app
