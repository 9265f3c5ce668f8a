/*
 * Fans each written line out to the registered listeners, after turning control characters into
 * visible escapes so that one write stays one line. A LogCapture is such a listener for as long as
 * it lives, collecting lines into its own vector.
 */
#include "host/core/log.h"

#include <algorithm>

namespace host {

int Log::add_listener(Listener listener) {
    // Ids count up and are not reused, so removing an old id twice can't drop a newer listener.
    listeners_.push_back({next_id_, std::move(listener)});
    return next_id_++;
}

void Log::remove_listener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

namespace {

// Lines carry names and texts from scene data; a control character in them
// must not forge a second line or drive the terminal.
std::string escaped(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass unchanged, so UTF-8 text survives; as a signed char they would
        // compare below 0x20.
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        static const char digits[] = "0123456789abcdef";
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\x";
                // High nibble first: the escape byte 0x1b comes out as \x1b.
                out += digits[c >> 4];
                out += digits[c & 15];
        }
    }
    return out;
}

bool needs_escaping(std::string_view line) {
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

}  // namespace

void Log::write(std::string_view line) {
    const std::string safe = needs_escaping(line) ? escaped(line) : std::string(line);
    // A listener may add or remove listeners; iterate over a copy.
    const auto snapshot = listeners_;
    // A listener removed by an earlier one during this loop still gets the line, because the copy
    // holds it.
    for (const auto& entry : snapshot) entry.listener(safe);
}

Log& log_sink() {
    static Log sink;
    return sink;
}

LogCapture::LogCapture()
    : id_(log_sink().add_listener([this](std::string_view line) { lines_.emplace_back(line); })) {}

// The listener captured this, so it has to go before lines_ does.
LogCapture::~LogCapture() { log_sink().remove_listener(id_); }

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

}  // namespace host
