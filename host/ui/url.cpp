/*
 * Decides whether a web address may be opened, records the accepted ones and, when real opening is
 * on, passes them to the launcher. open_url runs the check first, so a refused address reaches
 * neither the record nor the launcher. The switch and the record are shared by the whole process.
 */
#include "host/ui/url.h"

#include <cstdio>

#include "host/core/log.h"
#include "host/ui/url_launch.h"

namespace host {
namespace {

bool g_real = false;

std::vector<std::string>& record() {
    static std::vector<std::string> urls;
    return urls;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: control characters spelled out.
std::string printable(std::string_view url) {
    std::string out;
    // Unsigned, so bytes from 0x80 up do not compare as negative; they are copied unchanged.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

bool url_is_openable(std::string_view url) {
    std::size_t scheme = 0;
    if (starts_with_ignoring_case(url, "https://")) {
        scheme = 8;
    } else if (starts_with_ignoring_case(url, "http://")) {
        scheme = 7;
    } else {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const std::size_t host_end = url.find_first_of("/?#", scheme);
    const std::size_t host_length =
        (host_end == std::string_view::npos ? url.size() : host_end) - scheme;
    return host_length > 0;
}

bool open_url(std::string_view url) {
    if (!url_is_openable(url)) {
        log("url: refused \"", printable(url),
            "\": only http:// and https:// addresses without spaces or control characters are "
            "opened");
        return false;
    }
    record().emplace_back(url);
    if (!g_real) {
        log("url: headless, not opening \"", url, "\"");
        return true;
    }
    log("url: opening \"", url, "\"");
    launch_url(std::string(url));
    return true;
}

void set_real_url_opening(bool real) { g_real = real; }
bool real_url_opening() { return g_real; }
// This is the live list, so a held reference sees later additions and clears.
const std::vector<std::string>& opened_urls() { return record(); }
void clear_opened_urls() { record().clear(); }

}  // namespace host
