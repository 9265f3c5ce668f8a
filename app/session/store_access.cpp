/*
 * Finds and opens the store a command works on, and writes stored values as text lines. Opening
 * goes through open_store, which also attaches the crash-test hooks, so a store opened any other
 * way is neither traced nor killed. The trace is one process-wide object shared by the commit hook
 * and record_frame; it uses the same line format as the listing, whose escaping keeps one value on
 * one line.
 */
#include "app/session/store_access.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "host/core/text.h"
#include "host/store/data_dir.h"

namespace app {
namespace {

// The trace's file and the values it last recorded; one store per process is traced.
struct Trace {
    std::ofstream out;
    host::PrefValues last;
    bool started = false;
};

Trace& trace() {
    static Trace t;
    return t;
}

void write_values(std::ostream& out, const host::PrefValues& values) {
    for (const auto& [key, value] : values) out << listing_line(key, value) << '\n';
}

// The crash-test aids of the header, installed on a store that opened.
void install_crash_aids(host::PrefsFile& store) {
    const char* kill_at = std::getenv("HUNT_KILL_AT_COMMIT");
    const char* trace_file = std::getenv("HUNT_STORE_TRACE");
    char* rest = nullptr;
    const long target = kill_at ? std::strtol(kill_at, &rest, 10) : 0;
    // strtol leaves rest at the first character after the number: "3:15" gives target 3 and signal
    // 15, a bare "3" ends there and falls back to SIGKILL. With the variable unset, rest stays
    // null.
    const int signal = rest && *rest == ':' ? std::atoi(rest + 1) : SIGKILL;
    if (target <= 0 && !trace_file) return;
    if (trace_file) {
        // Appended, so several processes run in turn can share one trace file; the "open" line and
        // the saved values mark where each begins.
        trace().out.open(trace_file, std::ios::app);
        trace().out << "open\n";
        write_values(trace().out, store.saved_values());
        trace().out.flush();
    }
    store.on_commit([target, signal, commits = 0L]() mutable {
        ++commits;
        // Flushed before the raise below, because SIGKILL leaves no chance to write buffered
        // output.
        if (trace().out.is_open()) trace().out << "commit " << commits << '\n' << std::flush;
        // The count is already at least 1 here, so a target of 0, meaning a trace without a kill,
        // never matches.
        if (commits == target) raise(signal);
    });
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // As a plain char, which may be signed, bytes from 0x80 up could be negative and pass for
        // control characters. Unsigned, they are copied unchanged, so UTF-8 text stays readable.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is doubled so that an escape can be told from the same characters in the
        // text: a real tab becomes \t, a typed \t becomes \\t.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            // High half first: byte 0x1b becomes \x1b.
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::filesystem::path store_file(const GlobalOptions& options) {
    if (options.store.empty()) return host::default_prefs_file();
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(options.store, ec);
    // A path that cannot be resolved is still returned in the best form reached, so the open that
    // follows can report the trouble.
    if (ec) return options.store;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute : canonical;
}

host::PrefsFile::Opening open_store(const GlobalOptions& options, host::WarningSink warn,
                                    host::PrefsFile::Mode mode) {
    auto opening = host::PrefsFile::open(store_file(options), std::move(warn), mode);
    if (opening.prefs) install_crash_aids(*opening.prefs);
    return opening;
}

std::unique_ptr<host::PrefsFile> open_store_or_report(const GlobalOptions& options,
                                                      std::ostream& err,
                                                      host::PrefsFile::Mode mode) {
    auto opening = open_store(
        options, [&err](std::string_view message) { err << "hunt: " << message << '\n'; }, mode);
    if (!opening.prefs) err << "hunt: " << opening.error << '\n';
    // The move is needed: prefs is a member of a local, which a return statement does not move by
    // itself.
    return std::move(opening.prefs);
}

const char* type_word(const host::PrefValue& value) {
    if (std::holds_alternative<int>(value)) return "int";
    if (std::holds_alternative<float>(value)) return "float";
    return "string";
}

std::string value_text(const host::PrefValue& value) {
    if (const int* integer = std::get_if<int>(&value)) return host::text(*integer);
    if (const float* real = std::get_if<float>(&value)) return host::text(*real);
    // The string is what remains once int and float are ruled out; std::get would throw on another
    // type.
    return std::get<std::string>(value);
}

// Keys and strings come from scene object names and may hold anything; a tab or a line break
// must not split a line of the listing.
std::string listing_line(const std::string& key, const host::PrefValue& value) {
    // Both texts are escaped, so the two raw tabs are the separators and a line splits into
    // exactly three fields.
    return escaped(key) + '\t' + type_word(value) + '\t' + escaped(value_text(value));
}

void record_frame(const host::PrefsFile& store) {
    Trace& t = trace();
    if (!t.out.is_open()) return;
    // started makes the first frame count even for an empty store, whose values would equal the
    // empty last.
    if (t.started && store.values() == t.last) return;
    t.started = true;
    t.last = store.values();
    t.out << "frame\n";
    write_values(t.out, t.last);
    t.out.flush();
}

bool store_in_scratch_unless_named(const GlobalOptions& options, const ScratchFolder& scratch,
                                   GlobalOptions& opened, std::ostream& err) {
    opened = options;
    if (!options.store.empty()) return true;
    // Checked before the path is joined: an empty folder would give a bare "progress.db" in the
    // current directory.
    if (scratch.path().empty()) {
        err << "hunt: cannot make a temporary folder for the store\n";
        return false;
    }
    // The store lives inside scratch, so scratch has to outlast its use; its destructor deletes
    // the file.
    opened.store = scratch.path() / "progress.db";
    return true;
}

}  // namespace app
