// Record files from arbitrary bytes: decoding must refuse what is wrong with a message and never
// crash, and whatever decodes must encode to a record that decodes again to the same bytes.
//
// Most inputs would stop at the first check sum, so unless the first byte is 0 the input is
// fixed up first: the mark and version put in front where they are missing, each section's
// length cut to what follows and its check sum made true. The payload parsers are then reached
// with whatever the fuzzer puts in them. With a first byte of 0 the rest goes in as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/digest.h"
#include "app/replay/record.h"

namespace {

constexpr std::string_view kMark = "HUNTREC\x1a";

void put_varint(std::string& out, std::uint64_t n) {
    for (;; n >>= 7) {
        out += static_cast<char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
        if (n < 0x80) return;
    }
}

std::string fixed_up(std::string_view in) {
    std::string out;
    if (in.substr(0, kMark.size()) == kMark && in.size() >= kMark.size() + 2) {
        out = in.substr(0, kMark.size() + 2);
        in.remove_prefix(kMark.size() + 2);
    } else {
        out = std::string(kMark) + std::string("\x01\x00", 2);
    }
    while (!in.empty()) {
        out += in[0];  // the tag, as it comes
        in.remove_prefix(1);
        std::uint64_t length = 0;
        for (int shift = 0; !in.empty() && shift < 64; shift += 7) {
            const auto byte = static_cast<std::uint8_t>(in[0]);
            in.remove_prefix(1);
            length |= std::uint64_t{byte & 0x7fu} << shift;
            if (!(byte & 0x80)) break;
        }
        // The check sum the input carried, if any, is skipped, not taken as payload.
        const std::size_t taken = length < in.size() ? static_cast<std::size_t>(length) : in.size();
        const std::string_view payload = in.substr(0, taken);
        in.remove_prefix(taken);
        in.remove_prefix(in.size() < 4 ? in.size() : 4);
        put_varint(out, payload.size());
        out += payload;
        const std::uint32_t crc = app::replay::crc32(payload);
        for (int i = 0; i < 4; ++i) out += static_cast<char>((crc >> (8 * i)) & 0xff);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const bool raw = !in.empty() && in[0] == 0;
    if (raw) in.remove_prefix(1);
    const std::string bytes = raw ? std::string(in) : fixed_up(in);

    std::string error;
    std::optional<app::replay::RecordFile> file = app::replay::RecordFile::open(bytes, error);
    if (!file) {
        if (error.empty()) abort();  // a refusal always says why
        return 0;
    }
    // Frames as a replay asks for them, and out of order: the last, then the first again.
    if (file->frames() > 0) {
        (void)file->frame(file->frames() - 1);
        (void)file->frame(0);
    }
    const app::replay::Record record = file->whole();
    const std::string encoded = app::replay::encode(record);
    const std::optional<app::replay::Record> again = app::replay::decode(encoded, error);
    if (!again || app::replay::encode(*again) != encoded) abort();
    return 0;
}
