// The record file: what goes in comes out, and every kind of bad file is refused with the place.

#include "app/replay/record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "app/replay/digest.h"
#include "support/temp_dir.h"

namespace {

using app::replay::Event;
using app::replay::Frame;
using app::replay::Record;

// Checks the record format by encoding a sample, decoding it again, and decoding copies that were
// cut or altered. sample() supplies a record with varied content; section_offsets() finds where
// its sections begin, so a test can hit a chosen one or keep only the head. section() and
// f32_bytes() build sections by hand, so that bad content arrives under a valid check sum. A
// refusal is an empty result from decode() or read_record_file() with the reason in `error`, and
// the tests compare that text too.
Event button(std::string name, bool held) {
    Event e;
    e.kind = Event::Kind::button;
    e.name = std::move(name);
    e.held = held;
    return e;
}

// Builds an event aimed at a place, with the component fixed at 2; the caller fills in what else
// its kind needs, such as x and y for a stick.
Event at(Event::Kind kind, std::vector<std::uint32_t> path, std::string name) {
    Event e;
    e.kind = kind;
    e.place.path = std::move(path);
    e.place.component = 2;
    e.place.name = std::move(name);
    return e;
}

// Every kind of input, every kind of stored value and argument, a change of frame length and
// more frames than one section holds.
Record sample() {
    Record r;
    r.seed = 77;
    r.first_scene = "Boot";
    r.scenes_digest = 0x1234567890abcdefull;
    r.store = {{"Level", 3}, {"TotalCoins", 2500.5f}, {"SelectedCArs", std::string("Pickup_M4")}};
    // With the 1024 frames to a section that a later test expects, this makes 2058 frames in three
    // sections: 0 to 1023, 1024 to 2047 and 2048 to 2057. The length changes at frame 100, inside
    // the first.
    for (std::size_t i = 0; i < app::replay::kChunkFrames * 2 + 10; ++i)
        r.frames.push_back(Frame{i < 100 ? 1.f / 60.f : 1.f / 30.f, {}});
    // Held and let go within one frame, so the order of events in a frame has to survive too.
    r.frames[0].events = {button("Forward", true), button("Forward", false)};
    Event axis;
    axis.kind = Event::Kind::axis;
    axis.name = "Joystick Look X";
    axis.x = -0.375f;
    r.frames[5].events = {axis, at(Event::Kind::press, {0, 3, 1}, "Fire"),
                          at(Event::Kind::release, {0, 3, 1}, "Fire"),
                          at(Event::Kind::cancel, {0, 3, 1}, "Fire")};
    Event stick = at(Event::Kind::stick, {2}, "MoveStick");
    stick.x = 0.5f;
    stick.y = -1;
    // Frame 1500 falls in the second section and 2050, below, in the third, so each section
    // carries events.
    r.frames[1500].events = {stick, button("Forward", true)};
    for (const host::Arg& arg : {host::Arg{}, host::Arg{true}, host::Arg{-42}, host::Arg{0.25f},
                                 host::Arg{std::string("jeep")}}) {
        Event call = at(Event::Kind::call, {1, 0}, "GameControl");
        // Sets the event's own name; "GameControl" stays in place.name, and the two must not be
        // mixed up on reading.
        call.name = "VehicleSteer";
        call.arg = arg;
        r.frames[2050].events.push_back(call);
    }
    // The end must count the frames the record really holds. The digests are merely distinct small
    // numbers, so that two swapped fields would show.
    r.end.frames = r.frames.size();
    r.end.log_digest = 1;
    r.end.store_digest = 2;
    r.end.lines_digest = 3;
    r.end.lines = {"level 1 complete in 0:17 game time (sniper): 3 giraffe; coins 2500"};
    return r;
}

TEST(RecordFile, EverythingWrittenReadsBackTheSame) {
    const Record r = sample();
    std::string error;
    const std::optional<Record> back = app::replay::decode(app::replay::encode(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
}

TEST(RecordFile, QuietFramesCostAByteEach) {
    Record r;
    r.frames.assign(10000, Frame{1.f / 60.f, {}});
    r.end.frames = r.frames.size();
    // The 10000 frames take a byte each; the 200 spare bytes cover the start, the end and the
    // framing of the ten frames sections.
    EXPECT_LT(app::replay::encode(r).size(), 10000u + 200u);
}

struct BadFile {
    const char* what;
    // Takes its own copy of the bytes, so `good` stays intact from case to case.
    std::function<std::string(std::string)> spoil;
    const char* expected;  // a piece of the message
};

TEST(RecordFile, BadFilesAreRefusedSayingWhere) {
    const std::string good = app::replay::encode(sample());
    const std::size_t middle = good.size() / 2;
    const BadFile cases[] = {
        {"empty", [](std::string) { return std::string(); }, "at byte 0: not a hunt record"},
        {"another program's", [](std::string) { return std::string("SQLite format 3\0", 16); },
         "at byte 0: not a hunt record"},
        {"newer",
         [](std::string b) {
             // The version begins at byte 8, right after the mark.
             b[8] = 2;
             return b;
         },
         "at byte 8: format version 2; this hunt reads versions 1 to 1 (a newer hunt wrote it)"},
        {"cut after the start", [](std::string b) { return b.substr(0, 40); }, "cut short"},
        {"cut in the middle", [middle](std::string b) { return b.substr(0, middle); }, "cut short"},
        {"cut before its end",
         [](std::string b) {
             // Leaves one byte of the last section's four-byte check sum.
             b.resize(b.size() - 3);
             return b;
         },
         "cut short"},
        {"a byte changed in the frames",
         [middle](std::string b) {
             b[middle] = static_cast<char>(b[middle] ^ 0x10);
             return b;
         },
         "is damaged (its check sum does not match)"},
        {"something after the end", [](std::string b) { return b + "x"; },
         "data follows the end of the record"},
    };
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_FALSE(app::replay::decode(c.spoil(good), error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// Where each section of a record begins, walking the file as its header comment lays it out.
std::vector<std::size_t> section_offsets(const std::string& bytes) {
    std::vector<std::size_t> out;
    // The mark takes 8 bytes and the version 2.
    std::size_t pos = 10;  // mark and version
    while (pos < bytes.size()) {
        // Notes the place of the tag byte and steps over it to the length.
        out.push_back(pos++);
        std::size_t length = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = static_cast<unsigned char>(bytes[pos++]);
            // Each byte holds seven bits, lowest first, and a set top bit says another follows:
            // 0xAC 0x02 is 44 + (2 << 7) = 300. The length is used unchecked, so this walk is only
            // for intact records.
            length |= std::size_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) break;
        }
        // Skips the payload and the four-byte check sum, landing on the next tag.
        pos += length + 4;
    }
    return out;
}

TEST(RecordFile, ADamagedFramesSectionNamesItsFramesAndWhereItBegins) {
    const std::string good = app::replay::encode(sample());
    const std::vector<std::size_t> sections = section_offsets(good);
    ASSERT_EQ(sections.size(), 5u);  // start, three of frames, end
    std::string bad = good;
    // sections[2] is the second of frames, as the start comes first. Its midpoint is well inside
    // the payload, so the flip leaves the tag, length and check sum alone.
    const std::size_t at = (sections[2] + sections[3]) / 2;
    bad[at] = static_cast<char>(bad[at] ^ 0x01);
    std::string error;
    EXPECT_FALSE(app::replay::decode(bad, error));
    // The place given is where the section begins, not the changed byte.
    EXPECT_EQ(error, "at byte " + std::to_string(sections[2]) +
                         ": a frames section in frames 1024 to 2047 is damaged (its check sum "
                         "does not match)");
}

// A section's bytes as the file lays them out, with a true check sum: what reaches the payload's
// parsers past every outer check.
std::string section(char tag, const std::string& payload) {
    std::string out(1, tag);
    // Writes the length seven bits at a time, so 300 becomes 0xAC 0x02 and 0 still gives one byte.
    for (std::uint64_t n = payload.size();; n >>= 7) {
        out += static_cast<char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
        if (n < 0x80) break;
    }
    out += payload;
    // Covers the payload only, not the tag or length.
    const std::uint32_t crc = app::replay::crc32(payload);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((crc >> (8 * i)) & 0xff);
    return out;
}

std::string f32_bytes(float v) {
    // Works on the bits rather than the value, so a NaN passes through as well.
    const auto bits = std::bit_cast<std::uint32_t>(v);
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xff);
    return out;
}

TEST(RecordFile, AFrameLengthThatIsNegativeOrNotANumberIsNamedWithItsFrame) {
    const std::string good = app::replay::encode(sample());
    const std::vector<std::size_t> sections = section_offsets(good);
    const std::string head = good.substr(0, sections[1]);  // mark, version, start
    struct Case {
        float length;
        const char* says;
    };
    const Case cases[] = {
        {-0.5f, "frame 2 has a length of -0.500000 s in frames 0 to 2"},
        {std::nanf(""), "frame 2 has a length of nan s"},
    };
    // The payload is first frame 0, count 3, then the frames: a 1 is followed by a new length, a 0
    // keeps the one before.
    for (const Case& c : cases) {
        // Three frames: a length, the same again, then the bad one.
        const std::string frames = std::string("\x00\x03", 2) + "\x01" + f32_bytes(1.f / 60) +
                                   std::string(1, '\0') + "\x01" + f32_bytes(c.length);
        std::string error;
        EXPECT_FALSE(app::replay::decode(head + section('F', frames), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The first frame does have a length here, so that message would blame the wrong frame.
        EXPECT_EQ(error.find("the first frame has no length"), std::string::npos) << error;
    }
}

// A length near 2^64 must not wrap round the check of what is left and reach the payload.
TEST(RecordFile, ASectionLengthNearTheTopOfItsRangeIsCutShort) {
    const std::string good = app::replay::encode(sample());
    const std::string head = good.substr(0, section_offsets(good)[1]);
    // Adding the check sum's four bytes to 2^64 - 4 wraps to 0 and to 2^64 - 1 wraps to 3, both
    // seemingly within what is left. 2^63 does not wrap, but is negative if taken as signed.
    for (const std::uint64_t length :
         {~std::uint64_t{0} - 3, ~std::uint64_t{0}, std::uint64_t{1} << 63}) {
        std::string bad = head + "F";
        for (std::uint64_t n = length;; n >>= 7) {
            bad += static_cast<char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
            if (n < 0x80) break;
        }
        // Leaves more bytes than a wrapped sum would ask for, so only a check that does not wrap
        // refuses the section.
        bad += std::string(8, '\0');
        std::string error;
        EXPECT_FALSE(app::replay::decode(bad, error)) << length;
        EXPECT_NE(error.find("cut short: the section needs "), std::string::npos) << error;
    }
}

TEST(RecordFile, EveryCutIsRefusedAndNoneCrashes) {
    const std::string good = app::replay::encode(sample());
    // Starts at the empty file and stops short of the full size, since the whole record would
    // decode.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        std::string error;
        EXPECT_FALSE(app::replay::decode(good.substr(0, n), error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

TEST(RecordFile, TheFileIsNamedInEveryRefusal) {
    test_support::TempDir dir;
    std::string error;
    EXPECT_FALSE(app::replay::read_record_file(dir / "none.rec", error));
    EXPECT_EQ(error, (dir / "none.rec").string() + ": cannot be read: No such file or directory");
    test_support::write_file(dir / "cut.rec", app::replay::encode(sample()).substr(0, 100));
    EXPECT_FALSE(app::replay::read_record_file(dir / "cut.rec", error));
    EXPECT_TRUE(error.starts_with((dir / "cut.rec").string() + ": at byte ")) << error;

    ASSERT_TRUE(app::replay::write_record_file(dir / "good.rec", sample(), error)) << error;
    auto back = app::replay::read_record_file(dir / "good.rec", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->whole(), sample());
    // Writing goes through a ".part" name, which must be gone once the record is complete.
    EXPECT_FALSE(std::filesystem::exists(dir / "good.rec.part"));
}

}  // namespace
