#include "host/core/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads up to `wanted` more bytes onto `text`, in blocks, so a short file costs no more than
// its size whatever the limit; false on an error of the system.
bool read_more(int fd, std::size_t wanted, std::string& text) {
    constexpr std::size_t kBlock = 1 << 16;
    while (wanted > 0) {
        const std::size_t start = text.size();
        // Within what is reserved while there is room, so the last read (the one that finds
        // the end) does not grow the text to twice the file.
        const std::size_t room = text.capacity() - start;
        const std::size_t block = std::min({wanted, kBlock, room > 0 ? room : kBlock});
        text.resize(start + block);
        ssize_t n;
        do {
            n = ::read(fd, text.data() + start, block);
        } while (n < 0 && errno == EINTR);
        text.resize(start + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) return false;
        if (n == 0) break;
        wanted -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool read_bounded(const std::filesystem::path& file, const BoundedRead& rules, std::string& text,
                  std::string& why) {
    text.clear();
    // Non-blocking, so opening a fifo with no writer does not wait for one before it is refused.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (in.fd < 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat about {};
    if (::fstat(in.fd, &about) != 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(about.st_mode)) {
        why = std::string("it is ") + kind_of(about.st_mode) + ", not a file";
        return false;
    }
    const auto too_large = [&](std::size_t size, bool at_least) {
        why = std::string("it holds ") + (at_least ? "more than " : "") + std::to_string(size) +
              " bytes, " + rules.limit_words;
        return false;
    };
    if (static_cast<unsigned long long>(about.st_size) > rules.limit) {
        return too_large(static_cast<std::size_t>(about.st_size), false);
    }
    const std::size_t head = std::min(rules.head_bytes, rules.limit);
    if (!read_more(in.fd, head, text)) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (rules.head && !rules.head(text, why)) return false;
    // The size said may be stale: a file growing while read stops one byte past the limit.
    text.reserve(static_cast<std::size_t>(about.st_size) + 1);
    if (!read_more(in.fd, rules.limit + 1 - text.size(), text)) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (text.size() > rules.limit) return too_large(rules.limit, true);
    return true;
}

}  // namespace host
