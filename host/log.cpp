/*
 * Hands each written line to the registered listeners. LogCapture is one such listener: it
 * collects lines from its construction until its destruction.
 */
#include "host/log.h"

#include <algorithm>

namespace host {

int Log::add_listener(Listener listener) {
    listeners_.push_back({next_id_, std::move(listener)});
    return next_id_++;
}

void Log::remove_listener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Log::write(std::string_view line) {
    // A listener may add or remove listeners; iterate over a copy of the ids.
    const auto snapshot = listeners_;
    // The copy holds the functions too, so a listener removed during this loop still gets the
    // line, and one added waits for the next.
    for (const auto& entry : snapshot) entry.listener(line);
}

Log& log_sink() {
    static Log sink;
    return sink;
}

LogCapture::LogCapture()
    : id_(log_sink().add_listener([this](std::string_view line) { lines_.emplace_back(line); })) {}

// The listener holds `this`, so it must go before lines_ does.
LogCapture::~LogCapture() { log_sink().remove_listener(id_); }

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

}  // namespace host
