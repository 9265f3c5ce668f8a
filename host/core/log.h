#pragma once
// The host log: one line per call. Lines are only built when someone listens
// (a test, a scenario script, --verbose), so the game can log freely on hot
// paths.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/text.h"

namespace host {

class Log {
public:
    using Listener = std::function<void(std::string_view line)>;

    // Returns an id for remove_listener.
    int add_listener(Listener listener);
    void remove_listener(int id);
    bool listening() const { return !listeners_.empty(); }
    void write(std::string_view line);

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int next_id_ = 1;
};

// The process's log.
Log& log_sink();

// log("nammm_", name) writes "nammm_" followed by the name; each piece is
// written by host::text (flags as "True"/"False", floats in general format).
template <class... Pieces>
void log(const Pieces&... pieces) {
    Log& sink = log_sink();
    if (!sink.listening()) return;
    std::string line;
    (line.append(text(pieces)), ...);
    sink.write(line);
}

// Collects every line written while it lives; used by tests and scripts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace host
