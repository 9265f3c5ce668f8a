/*
 * Judges an address by its text alone; open asks acceptable first and then records the request in
 * the log.
 */
#include "frontend/open_page.h"

#include <string>

#include "host/log.h"

namespace open_page {

bool acceptable(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // Covers the whole address, not just the host. As unsigned values, bytes from 0x80 up pass
    // instead of comparing as negative.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    // Without a separator this is npos, and substr then takes all of the rest.
    const auto host_end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, host_end);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

bool open(std::string_view url) {
    if (!acceptable(url)) {
        std::string shown(url);
        for (char& c : shown) {
            // Keeps a line break in a refused address from splitting the log line.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        }
        host::log("not opening \"", shown,
                  "\": only an absolute http:// or https:// address is opened");
        return false;
    }
    // No browser is attached to this build; the request is recorded in the log.
    host::log("open url ", url);
    return true;
}

}  // namespace open_page
