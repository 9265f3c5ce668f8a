/*
 * Converts between UTF-8 and UTF-16 so that typing code can add one 16-bit unit at a time and turn
 * the result back into displayable text. Decoding checks each sequence before it stores one unit
 * or a surrogate pair, and encoding joins the pairs again. Malformed input turns into replacement
 * characters instead of an error, and no state is kept between calls.
 */
#include "effects/text_units.h"

namespace text_units {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void append_utf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        // The rest fits 20 bits, split into two halves of 10: U+1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        // Four, six and six bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool is_high(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool is_low(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::u16string to_utf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        // C0 and C1 could only start overlong forms. They match no branch, as do stray
        // continuation bytes, so extra stays 0 and marks them invalid.
        if (lead >= 0xC2 && lead < 0xE0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        }
        // The last continuation byte must lie inside the input; a sequence cut off at the end is
        // invalid.
        bool valid = extra > 0 && i + extra < utf8.size();
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The lower bound rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
        valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000);
        if (!valid) {
            out.push_back(static_cast<char16_t>(kReplacement));
            // Only one byte is skipped, so the following ones are examined afresh: E2 82 41 gives
            // two replacements and then "A".
            ++i;
            continue;
        }
        append_utf16(out, code);
        i += extra + 1;
    }
    return out;
}

std::string to_utf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (is_high(unit)) {
            if (i + 1 < utf16.size() && is_low(utf16[i + 1])) {
                append_utf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) +
                                     (char32_t(utf16[i + 1]) - 0xDC00));
                ++i;
            } else if (i + 1 < utf16.size()) {
                // Another unit follows but is no low surrogate, so this half can't be completed
                // any more.
                append_utf8(out, kReplacement);
            }
            continue;
        }
        append_utf8(out, is_low(unit) ? kReplacement : char32_t(unit));
    }
    return out;
}

}  // namespace text_units
