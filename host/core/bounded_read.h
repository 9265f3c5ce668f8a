#pragma once
// Reading a file that a user or an attacker names: a device or a fifo never ends and a huge file
// would be read whole before any check of its own could refuse it, so the size is looked at
// first and no more than the limit (plus one byte, to tell a file that grew) is ever read.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace host {

struct BoundedRead {
    std::size_t limit = 0;  // the most bytes a file of this kind may hold
    // Said when the file is larger: "more than the 4 MB a scene file may hold".
    std::string limit_words;
    // The first `head_bytes` bytes (fewer when the file is shorter) are shown to `head` before
    // the rest is read; it may refuse them with the reason in its second argument.
    std::size_t head_bytes = 0;
    std::function<bool(std::string_view head, std::string& why)> head;
};

// The whole content of `file` in `text`, or false with `why` saying in plain words what is wrong
// ("it is a device, not a file", "it holds 1073741824 bytes, more than ...", "cannot be read:
// No such file or directory"). Symbolic links are followed; what they reach is judged.
bool read_bounded(const std::filesystem::path& file, const BoundedRead& rules, std::string& text,
                  std::string& why);

}  // namespace host
