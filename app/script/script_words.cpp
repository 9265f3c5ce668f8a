/*
 * Splits a script line into words, noting for each character whether it stood in quotes, and puts
 * text in quotes for messages.
 */
#include "app/script/script_words.h"

namespace app {

// `quoted` grows in step with `text`, one flag per character. Quotes may open inside a word: `ab"c
// d"` is the one word `abc d`, with two flags false and three true.
bool split_words(std::string_view line, std::vector<Word>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        // `#` starts a comment where a word would begin: `a #b` gives the word `a`, but `a#b`
        // stays whole.
        if (i >= line.size() || line[i] == '#') return true;
        Word word;
        while (i < line.size() && !blank(line[i])) {
            if (line[i] != '"') {
                word.text += line[i++];
                word.quoted.push_back(false);
                continue;
            }
            word.any_quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "only \\\" and \\\\ may follow a backslash inside quotes";
                        return false;
                    }
                    c = line[i++];
                }
                word.text += c;
                word.quoted.push_back(true);
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::string in_quotes(const std::string& text) {
    // Counted in bytes: a text of 250 shows its first 200, then dots and `(250 characters)`.
    constexpr std::size_t kShown = 200;
    if (text.size() <= kShown) return "\"" + text + "\"";
    return "\"" + text.substr(0, kShown) + "...\" (" + std::to_string(text.size()) + " characters)";
}

}  // namespace app
