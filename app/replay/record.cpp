/*
 * Turns a Record into the bytes of a record file and back, and puts those bytes on disk. Encoding
 * builds each section's payload in a Writer and wraps it with tag, length and check sum. Opening
 * walks the whole file once, decoding every section to check it, but keeps just the start, the end
 * and the position of each frames section; frames are decoded again when asked for. Name numbers
 * and the last frame length carry over from one section to the next, so sections have to be
 * decoded in file order, from the first. Saving goes through a part file that is claimed first and
 * renamed once it is complete.
 */
#include "app/replay/record.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <system_error>

#include "app/replay/digest.h"
#include "host/core/bounded_read.h"
#include "host/core/check.h"

namespace app::replay {
namespace {

constexpr std::string_view kMark = "HUNTREC\x1a";
constexpr char kStart = 'H';
constexpr char kFrames = 'F';
constexpr char kEnd = 'E';

// Frame flags.
constexpr std::uint8_t kNewDelta = 1;  // a float follows; else the previous frame's length
constexpr std::uint8_t kFed = 2;       // events follow

// Value and argument types.
enum : std::uint8_t { kNone = 0, kBool = 1, kInt = 2, kFloat = 3, kString = 4 };

// Appends values to `bytes`, low byte first. The numbers given to names live apart from `bytes`,
// so a caller may empty `bytes` between sections and keep the numbering; encode depends on this.
class Writer {
public:
    std::string bytes;

    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) {
        u8(v & 0xff);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8((v >> (8 * i)) & 0xff);
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) u8((v >> (8 * i)) & 0xff);
    }
    // Seven bits a byte, lowest first, the high bit set while more follow: 300 becomes 0xac 0x02,
    // and anything below 128 takes one byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. Without it, -1 would take ten bytes.
    void sint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // The bit pattern is stored, not a rounded text, so a float reads back exactly.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void str(std::string_view s) {
        varint(s.size());
        bytes.append(s);
    }
    // A name by number; written out the first time.
    void name(std::string_view s) {
        auto it = names_.find(s);
        if (it != names_.end()) return varint(it->second);
        // A new name's number is the count of names so far, which is how Reader::name knows that
        // its text follows. The first name, if it is "Fire", is written as 0, 4 and the four
        // letters; from then on it is just 0.
        const std::size_t id = names_.size();
        names_.emplace(std::string(s), id);
        varint(id);
        str(s);
    }
    // next_section takes these four parts apart in the same order. The check sum covers the
    // payload alone.
    void section(char tag, const std::string& payload) {
        u8(static_cast<std::uint8_t>(tag));
        varint(payload.size());
        bytes.append(payload);
        u32(crc32(payload));
    }

private:
    std::map<std::string, std::size_t, std::less<>> names_;
};

// The type byte goes first because read_arg chooses by it how to read the rest. An argument that
// holds none of the four types is written as kNone, with no value after it.
void write_arg(Writer& w, const host::Arg& arg) {
    if (const bool* b = std::get_if<bool>(&arg)) {
        w.u8(kBool);
        w.u8(*b);
    } else if (const int* i = std::get_if<int>(&arg)) {
        w.u8(kInt);
        w.sint(*i);
    } else if (const float* f = std::get_if<float>(&arg)) {
        w.u8(kFloat);
        w.f32(*f);
    } else if (const std::string* s = std::get_if<std::string>(&arg)) {
        w.u8(kString);
        w.str(*s);
    } else {
        w.u8(kNone);
    }
}

// read_place reads these in the same order; a change to one needs the same change in the other.
// The name goes through the name table, so an object fed many times costs its text once.
void write_place(Writer& w, const Place& p) {
    w.varint(p.path.size());
    for (std::uint32_t i : p.path) w.varint(i);
    w.varint(p.component);
    w.name(p.name);
}

void write_event(Writer& w, const Event& e) {
    // The enumerator's number is what the file holds, so the order of Event::Kind is part of the
    // format: inserting or moving a kind would change the meaning of files already written.
    w.u8(static_cast<std::uint8_t>(e.kind));
    // Only the fields a kind uses are written. The others come back with their defaults, so an
    // event with stray values in unused fields does not compare equal after a round trip.
    switch (e.kind) {
        case Event::Kind::button:
            w.name(e.name);
            w.u8(e.held);
            break;
        case Event::Kind::axis:
            w.name(e.name);
            w.f32(e.x);
            break;
        case Event::Kind::press:
        case Event::Kind::release:
        case Event::Kind::cancel:
            write_place(w, e.place);
            break;
        case Event::Kind::stick:
            write_place(w, e.place);
            w.f32(e.x);
            w.f32(e.y);
            break;
        case Event::Kind::call:
            write_place(w, e.place);
            w.name(e.name);
            write_arg(w, e.arg);
            break;
    }
}

// Reads one section's payload; every failure says what was expected.
class Reader {
public:
    // Both arguments are borrowed and must outlive the reader. The name list belongs to the caller
    // because a new Reader is made for each section while the numbering runs on.
    Reader(std::string_view bytes, std::vector<std::string>& names) : b_(bytes), names_(names) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t at() const { return pos_; }
    bool done() const { return pos_ == b_.size(); }
    void fail(std::string what) {
        // The first failure is kept. Reads after it return zeros or empty strings, and whatever
        // they complain of is only a consequence.
        if (error_.empty()) error_ = std::move(what);
    }

    // Past the end this gives 0 and stays where it is, so callers can read several values in a row
    // and look at ok() once afterwards.
    std::uint8_t u8() {
        if (pos_ >= b_.size()) {
            fail("it ends in the middle of a value");
            return 0;
        }
        return static_cast<std::uint8_t>(b_[pos_++]);
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{u8()} << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{u8()} << (8 * i);
        return v;
    }
    // Takes ten bytes at most, at shifts 0, 7 and so on to 63; if the tenth still says that more
    // follow, the number is refused. When the data runs out, u8 gives 0, whose clear high bit ends
    // the loop.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t byte = u8();
            v |= std::uint64_t{byte & 0x7fu} << shift;
            if (!(byte & 0x80)) return v;
        }
        fail("a number runs past 64 bits");
        return 0;
    }
    // A count that must fit in what is left (each item takes at least `min_bytes`).
    std::size_t count(std::size_t min_bytes = 1) {
        const std::uint64_t n = varint();
        // Dividing what is left, rather than multiplying `n`, cannot overflow however large `n`
        // is. With 10 bytes left and 2 a piece, a count of 5 passes and 6 is refused. This keeps a
        // damaged count from driving a huge loop or allocation.
        if (n > (b_.size() - pos_) / (min_bytes ? min_bytes : 1)) {
            fail("a count of " + std::to_string(n) + " runs past the section's end");
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    // Undoes Writer::sint: 3 gives 1 ^ -1, which is -2, and 4 gives 2 ^ 0, which is 2.
    std::int64_t sint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    float f32() { return std::bit_cast<float>(u32()); }
    std::string str() {
        // count() has already held the length to the bytes that are left, so the substr below
        // stays inside the payload.
        const std::size_t n = count();
        if (!ok()) return {};
        std::string s(b_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // A number below the list's size is a known name, one equal to it introduces the next name,
    // and a larger one refers to something that was not introduced. This works only if the list
    // holds exactly the names of the sections before this point.
    std::string name() {
        const std::uint64_t id = varint();
        if (id < names_.size()) return names_[static_cast<std::size_t>(id)];
        if (id != names_.size()) {
            fail("name number " + std::to_string(id) + " was never given (" +
                 std::to_string(names_.size()) + " so far)");
            return {};
        }
        // If the text is cut short an empty name is added, but the reader has failed by then and
        // its callers stop.
        names_.push_back(str());
        return names_.back();
    }

private:
    std::string_view b_;
    std::size_t pos_ = 0;
    std::vector<std::string>& names_;
    std::string error_;
};

host::Arg read_arg(Reader& r) {
    // At the end of the data u8 gives 0, which is kNone, so an empty argument counts as read only
    // if ok() still holds.
    switch (r.u8()) {
        case kNone:
            return {};
        case kBool:
            return r.u8() != 0;
        case kInt:
            return static_cast<int>(r.sint());
        case kFloat:
            return r.f32();
        case kString:
            return r.str();
        default:
            r.fail("an operation's argument has an unknown type");
            return {};
    }
}

Place read_place(Reader& r) {
    Place p;
    const std::size_t depth = r.count();
    // Stopping at the first failure matters, as later reads would just add zeros to the path.
    for (std::size_t i = 0; i < depth && r.ok(); ++i)
        p.path.push_back(static_cast<std::uint32_t>(r.varint()));
    p.component = static_cast<std::uint32_t>(r.varint());
    p.name = r.name();
    return p;
}

Event read_event(Reader& r) {
    Event e;
    const std::uint8_t kind = r.u8();
    // Compared with the last enumerator before the cast, so the switch below meets only kinds it
    // knows. A kind added after `cancel` must be named here as well.
    if (kind > static_cast<std::uint8_t>(Event::Kind::cancel)) {
        r.fail("an input of unknown kind " + std::to_string(kind));
        return e;
    }
    e.kind = static_cast<Event::Kind>(kind);
    switch (e.kind) {
        case Event::Kind::button:
            e.name = r.name();
            e.held = r.u8() != 0;
            break;
        case Event::Kind::axis:
            e.name = r.name();
            e.x = r.f32();
            break;
        case Event::Kind::press:
        case Event::Kind::release:
        case Event::Kind::cancel:
            e.place = read_place(r);
            break;
        case Event::Kind::stick:
            e.place = read_place(r);
            e.x = r.f32();
            e.y = r.f32();
            break;
        case Event::Kind::call:
            e.place = read_place(r);
            e.name = r.name();
            e.arg = read_arg(r);
            break;
    }
    return e;
}

// Frame numbers count from 0. (1024, 0) gives "after frame 1024", where 1024 is the number of
// frames read so far; (1024, 1) gives "in frame 1024"; (1024, 1024) gives "in frames 1024 to
// 2047".
std::string frames_text(std::size_t first, std::size_t count) {
    if (count == 0) return "after frame " + std::to_string(first);
    if (count == 1) return "in frame " + std::to_string(first);
    return "in frames " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

// "at byte 812: ...", the form of every refusal.
bool refuse(std::string& error, std::size_t at, const std::string& what) {
    error = "at byte " + std::to_string(at) + ": " + what;
    return false;
}

// Eight bytes of mark and two of version, so the first section's tag is at byte 10.
constexpr std::size_t kHeadBytes = kMark.size() + 2;

// The mark and the version; the whole record is judged by these before anything else is read.
bool check_head(std::string_view bytes, std::string& error) {
    if (bytes.size() < kMark.size() || bytes.substr(0, kMark.size()) != kMark) {
        return refuse(error, 0, "not a hunt record (it does not begin with the record mark)");
    }
    if (bytes.size() < kHeadBytes) return refuse(error, kMark.size(), "cut short in the version");
    // The casts to an unsigned byte come first because a plain char may be signed, and a byte of
    // 0x80 or more would then spread ones over the upper bits.
    const auto version =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[kMark.size()]) |
                                   (static_cast<std::uint8_t>(bytes[kMark.size() + 1]) << 8));
    if (version == 0 || version > kRecordVersion) {
        return refuse(error, kMark.size(),
                      "format version " + std::to_string(version) +
                          "; this hunt reads versions 1 to " + std::to_string(kRecordVersion) +
                          (version > kRecordVersion ? " (a newer hunt wrote it)" : ""));
    }
    return true;
}

// `payload` is a view into the file's bytes and lasts only as long as they do.
struct Section {
    char tag = 0;
    std::size_t at = 0;          // where its tag is
    std::size_t payload_at = 0;  // where its payload is
    std::string_view payload;
};

// Any other tag counts as frames, which holds because next_section refuses unknown tags before it
// asks for these words.
const char* section_words(char tag) {
    return tag == kStart ? "the start section"
           : tag == kEnd ? "the end section"
                         : "a frames section";
}

// The section at `pos`, its length, payload and check sum checked; `pos` moves past it.
bool next_section(std::string_view bytes, std::size_t& pos, std::size_t frames_so_far, Section& out,
                  std::string& error) {
    // The caller makes sure that `pos` is inside `bytes`; the tag is read without a check.
    out.at = pos;
    out.tag = bytes[pos++];
    if (out.tag != kStart && out.tag != kFrames && out.tag != kEnd) {
        return refuse(
            error, out.at,
            "unknown section '" + std::string(1, out.tag) + "' " + frames_text(frames_so_far, 0));
    }
    std::uint64_t length = 0;
    // The same encoding as Writer::varint, read by hand because a Reader works on a payload whose
    // bounds are known, and this number is what sets them.
    for (int shift = 0;; shift += 7) {
        if (pos >= bytes.size() || shift >= 64) {
            return refuse(error, out.at,
                          "cut short in a section's length " + frames_text(frames_so_far, 0));
        }
        const auto byte = static_cast<std::uint8_t>(bytes[pos++]);
        length |= std::uint64_t{byte & 0x7fu} << shift;
        if (!(byte & 0x80)) break;
    }
    // Compared without adding to `length`, which may be anything up to 2^64 - 1.
    const std::size_t left = bytes.size() - pos;
    // `left < 4` is tested first so that `left - 4` cannot wrap around. With 50 bytes left, a
    // length of 46 fits. A length of 48 is reported as needing 52; one of 100 as "100 and 4",
    // since adding 4 to a length larger than the file could overflow.
    if (left < 4 || length > left - 4) {
        return refuse(
            error, out.at,
            "cut short: the section needs " +
                (length > left ? std::to_string(length) + " and 4" : std::to_string(length + 4)) +
                " more bytes, " + std::to_string(left) + " are left " +
                frames_text(frames_so_far, 0));
    }
    out.payload_at = pos;
    out.payload = bytes.substr(pos, static_cast<std::size_t>(length));
    pos += static_cast<std::size_t>(length);
    // The check sum follows the payload, low byte first. `pos` ends up at the next section's tag
    // even when the sums differ.
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= std::uint32_t{static_cast<std::uint8_t>(bytes[pos++])} << (8 * i);
    if (stored == crc32(out.payload)) return true;
    std::string which = section_words(out.tag);
    // Its own first frame number may be the damaged part; say where it should start.
    if (out.tag == kFrames) which += " " + frames_text(frames_so_far, kChunkFrames);
    return refuse(error, out.at, which + " is damaged (its check sum does not match)");
}

// Reads the fields in the order encode's start section writes them. Failures stay in the reader
// for the caller to look at.
void read_start(Reader& r, Record& record) {
    record.seed = static_cast<unsigned>(r.varint());
    record.first_scene = r.str();
    record.scenes_digest = r.u64();
    // Each stored value takes at least a byte for its key's length and one for its type, hence the
    // 2.
    const std::size_t n = r.count(2);
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        std::string key = r.str();
        // The store holds ints, floats and strings; kNone and kBool are valid for an event's
        // argument but refused here.
        switch (r.u8()) {
            case kInt:
                record.store[key] = static_cast<int>(r.sint());
                break;
            case kFloat:
                record.store[key] = r.f32();
                break;
            case kString:
                record.store[key] = r.str();
                break;
            default:
                r.fail("the stored value of \"" + key + "\" has an unknown type");
        }
    }
}

// One frame; `last_delta` carries the length on to frames that keep it (negative before the
// first frame).
Frame read_frame(Reader& r, std::size_t number, float& last_delta) {
    Frame f;
    const std::uint8_t flags = r.u8();
    // A flag bit unknown here could mean further bytes in the frame, so going on would misread all
    // that follows.
    if (flags & ~(kNewDelta | kFed)) r.fail("frame flags " + std::to_string(flags));
    if (flags & kNewDelta) {
        const float delta = r.f32();
        // Written as a negated "good" test so that NaN, which fails every comparison, is refused
        // along with negative and infinite lengths.
        if (r.ok() && !(delta >= 0 && std::isfinite(delta))) {
            r.fail("frame " + std::to_string(number) + " has a length of " + std::to_string(delta) +
                   " s");
        }
        last_delta = delta;
    } else if (last_delta < 0 && r.ok()) {
        r.fail("the first frame has no length");
    }
    f.delta = last_delta;
    if (flags & kFed) {
        const std::size_t events = r.count();
        for (std::size_t k = 0; k < events && r.ok(); ++k) f.events.push_back(read_event(r));
    }
    return f;
}

// A frames section's frames onto `out`; its first frame must be `frames_so_far`. On a failure
// the reader says what, `error` where.
bool read_frames(Reader& r, const Section& s, std::size_t frames_so_far, float& last_delta,
                 std::vector<Frame>& out, std::string& error) {
    const std::uint64_t first = r.varint();
    // Every frame takes at least its flag byte, so the count cannot exceed the bytes left in the
    // section.
    const std::size_t n = r.count();
    // Catches a frames section that is missing, repeated or out of place, even though its own
    // check sum matches.
    if (r.ok() && first != frames_so_far) {
        return refuse(error, s.at + 1 + r.at(),
                      "frames section starts at frame " + std::to_string(first) + ", expected " +
                          std::to_string(frames_so_far));
    }
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        Frame f = read_frame(r, frames_so_far + i, last_delta);
        // A frame that failed partway is dropped, so `out` holds only frames that were read whole.
        if (r.ok()) out.push_back(std::move(f));
    }
    if (!r.ok())
        return refuse(error, s.at + 1 + r.at(), r.error() + " " + frames_text(frames_so_far, n));
    return true;
}

void read_end(Reader& r, Outcome& end) {
    // Taken as the file gives it; check() compares it with the frames actually counted.
    end.frames = r.varint();
    end.log_digest = r.u64();
    end.store_digest = r.u64();
    end.lines_digest = r.u64();
    const std::size_t n = r.count();
    for (std::size_t i = 0; i < n && r.ok(); ++i) end.lines.push_back(r.str());
}

}  // namespace

// Two writers share the work: `file` gathers the finished sections and `names` builds each
// payload. Every field here is read back in the same order by read_start, read_frames and
// read_end.
std::string encode(const Record& record) {
    Writer file;
    file.bytes.append(kMark);
    file.u16(kRecordVersion);

    // Names are numbered across the whole file, in the order the sections come.
    Writer names;
    auto payload = [&names](auto&& fill) {
        // Only the bytes are emptied; the numbers given to names remain for the sections to come.
        // The payload is returned as a copy, so the next one can reuse the buffer.
        names.bytes.clear();
        fill(names);
        return names.bytes;
    };

    file.section(kStart, payload([&](Writer& w) {
                     w.varint(record.seed);
                     w.str(record.first_scene);
                     w.u64(record.scenes_digest);
                     w.varint(record.store.size());
                     for (const auto& [key, value] : record.store) {
                         // Store keys are written in full and take no name number, so numbering
                         // begins with the frames.
                         w.str(key);
                         if (const int* i = std::get_if<int>(&value)) {
                             w.u8(kInt);
                             w.sint(*i);
                         } else if (const float* f = std::get_if<float>(&value)) {
                             w.u8(kFloat);
                             w.f32(*f);
                         } else {
                             w.u8(kString);
                             w.str(std::get<std::string>(value));
                         }
                     }
                 }));

    // Declared outside the loop because the length carries across sections, as it does in the
    // reader. -1 differs from any valid length, so the first frame states its own.
    float last_delta = -1;
    // 2500 frames make sections of 1024, 1024 and 452. A record without frames gets no frames
    // section, just a start and an end.
    for (std::size_t first = 0; first < record.frames.size(); first += kChunkFrames) {
        const std::size_t n = std::min(kChunkFrames, record.frames.size() - first);
        file.section(kFrames, payload([&](Writer& w) {
                         w.varint(first);
                         w.varint(n);
                         for (std::size_t i = first; i < first + n; ++i) {
                             const Frame& f = record.frames[i];
                             // Bits are compared, not values: 0 and -0 are equal as floats, and a
                             // replay has to get the very length that was recorded.
                             const bool new_delta = std::bit_cast<std::uint32_t>(f.delta) !=
                                                    std::bit_cast<std::uint32_t>(last_delta);
                             // A frame that keeps the length and has no input is this single byte,
                             // 0.
                             w.u8((new_delta ? kNewDelta : 0) | (f.events.empty() ? 0 : kFed));
                             if (new_delta) w.f32(f.delta);
                             last_delta = f.delta;
                             if (f.events.empty()) continue;
                             w.varint(f.events.size());
                             for (const Event& e : f.events) write_event(w, e);
                         }
                     }));
    }

    file.section(kEnd, payload([&](Writer& w) {
                     w.varint(record.end.frames);
                     w.u64(record.end.log_digest);
                     w.u64(record.end.store_digest);
                     w.u64(record.end.lines_digest);
                     w.varint(record.end.lines.size());
                     for (const std::string& line : record.end.lines) w.str(line);
                 }));
    return file.bytes;
}

std::optional<RecordFile> RecordFile::open(std::string bytes, std::string& error) {
    RecordFile file;
    // The file owns its bytes from here on, as frame() goes back to them later.
    file.bytes_ = std::move(bytes);
    if (!file.check(error)) return std::nullopt;
    return file;
}

bool RecordFile::check(std::string& error) {
    const std::string_view bytes = bytes_;
    if (!check_head(bytes, error)) return false;
    // Kept apart from the members names_ and last_delta_, which stay at their starting values so
    // that the first call of frame() begins at the first section.
    std::vector<std::string> names;
    std::vector<Frame> frames;  // one section's, checked and let go
    float last_delta = -1;
    bool started = false;
    bool ended = false;
    std::size_t pos = kHeadBytes;
    while (pos < bytes.size()) {
        if (ended) return refuse(error, pos, "data follows the end of the record");
        Section s;
        if (!next_section(bytes, pos, frames_, s, error)) return false;
        if (s.tag != kStart && !started) return refuse(error, s.at, "the start section is missing");
        Reader r(s.payload, names);
        if (s.tag == kStart) {
            if (started) return refuse(error, s.at, "a second start section");
            started = true;
            read_start(r, head_);
        } else if (s.tag == kFrames) {
            // Offsets rather than views: a view could dangle once the RecordFile, and the string
            // in it, is moved. `frames_` is still the number of this section's first frame, as it
            // grows only after the section has been read.
            sections_.push_back({frames_, s.payload_at, s.payload.size()});
            frames.clear();
            if (!read_frames(r, s, frames_, last_delta, frames, error)) return false;
            frames_ += frames.size();
        } else {
            read_end(r, head_.end);
            ended = true;
            // Only compared when the section was read whole; otherwise the reader's own failure is
            // the one to report.
            if (r.ok() && head_.end.frames != frames_) {
                return refuse(error, s.at,
                              "the end counts " + std::to_string(head_.end.frames) +
                                  " frames, the record holds " + std::to_string(frames_));
            }
        }
        if (!r.ok()) return refuse(error, s.at + 1 + r.at(), r.error());
        // A payload with a matching check sum and bytes to spare was laid out differently from
        // what is read here, so its values cannot be relied on.
        if (!r.done()) return refuse(error, s.at + 1 + r.at(), "the section has bytes left over");
    }
    // Reached with no start only when nothing follows the version; any other first section has
    // been refused in the loop.
    if (!started) return refuse(error, pos, "cut short: the start section is missing");
    if (!ended) {
        return refuse(
            error, pos,
            "cut short after frame " + std::to_string(frames_) + ": the end section is missing");
    }
    return true;
}

const Frame& RecordFile::frame(std::size_t index) {
    HUNT_ASSERT(index < frames_, "a frame past the record's last");
    // Going back means starting over, since a section's names and lengths depend on all the
    // sections before it. Stepping backwards across a section boundary is therefore costly.
    if (index < first_held_) rewind();
    // Skipping ahead decodes every section on the way for the same reason. In a file with full
    // sections, asking for frame 1500 first decodes two of them, holds 1024 to 2047 and returns
    // held_[476].
    while (index >= first_held_ + held_.size()) {
        HUNT_ASSERT(next_section_ < sections_.size(), "the frames counted are in the sections");
        const FrameSection& s = sections_[next_section_++];
        first_held_ = s.first;
        // read_frames appends, so the old section has to go first; this is what ends the life of
        // references returned earlier.
        held_.clear();
        // Checked when the file was opened: it cannot fail now.
        Reader r(std::string_view(bytes_).substr(s.payload_at, s.length), names_);
        std::string error;
        // read_frames uses the Section only to place its errors, so the payload may be empty here;
        // the reader already has the bytes.
        const bool read =
            read_frames(r, {kFrames, 0, s.payload_at, {}}, s.first, last_delta_, held_, error);
        HUNT_ASSERT(read, "a frames section that was checked reads again");
    }
    return held_[index - first_held_];
}

// All of these go back together. Were names_ kept, the first section's new names would pass for
// known ones and their text would be read as the values that follow.
void RecordFile::rewind() {
    names_.clear();
    held_.clear();
    first_held_ = 0;
    next_section_ = 0;
    last_delta_ = -1;
}

Record RecordFile::whole() {
    // head_ has the start and the end but no frames, so they are simply added. Asking in order
    // decodes each section once.
    Record record = head_;
    record.frames.reserve(frames_);
    for (std::size_t i = 0; i < frames_; ++i) record.frames.push_back(frame(i));
    return record;
}

std::optional<Record> decode(std::string_view bytes, std::string& error) {
    std::optional<RecordFile> file = RecordFile::open(std::string(bytes), error);
    if (!file) return std::nullopt;
    return file->whole();
}

RecordTarget::~RecordTarget() {
    // An open stream means a claim that was not written, because write() closes it whether it
    // succeeds or fails.
    if (!out_.is_open()) return;
    // Closed before it is removed, as some platforms will not delete an open file. The error code
    // keeps the destructor from throwing.
    out_.close();
    std::error_code ec;
    std::filesystem::remove(part_, ec);
}

bool RecordTarget::claim(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    part_ = file;
    // Appends to the file name itself: "run.rec" becomes "run.rec.part" in the same folder, so the
    // later rename stays within one folder.
    part_ += ".part";
    // Cleared so that the message cannot quote an earlier, unrelated error if the stream fails
    // without setting errno.
    errno = 0;
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (out_.is_open()) return true;
    error = part_.string() + ": cannot be written" +
            (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    return false;
}

// Needs a successful claim() and uses it up: the stream is closed afterwards, so another write
// needs another claim.
bool RecordTarget::write(const Record& record, std::string& error) {
    const std::string bytes = encode(record);
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out so that a failure such as a full disk shows in the stream's state
    // before it is read below.
    out_.flush();
    const bool written = static_cast<bool>(out_);
    out_.close();
    std::error_code ec;
    if (!written) {
        error = file_.string() + ": cannot be written";
        std::filesystem::remove(part_, ec);
        return false;
    }
    // Replaces a record already at that place. Until this step the old file is untouched, so a
    // failed write does not cost the earlier record.
    std::filesystem::rename(part_, file_, ec);
    if (ec) {
        error = file_.string() + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(part_, ec);
        return false;
    }
    return true;
}

bool write_record_file(const std::filesystem::path& file, const Record& record,
                       std::string& error) {
    RecordTarget target;
    // write() runs only if the claim succeeded, and `error` comes from whichever step failed.
    return target.claim(file, error) && target.write(record, error);
}

std::optional<RecordFile> read_record_file(const std::filesystem::path& file, std::string& error) {
    std::string bytes, why;
    // check_head is handed over with the number of bytes it needs, so a foreign file can be turned
    // away by its first ten bytes. The shift by 20 turns bytes into megabytes, here 256.
    const host::BoundedRead rules{
        kMaxRecordBytes,
        "more than the " + std::to_string(kMaxRecordBytes >> 20) + " MB a record may hold",
        kHeadBytes, check_head};
    std::optional<RecordFile> record;
    // The bytes are moved, not copied, since a record may be hundreds of megabytes. `why` is
    // filled by the step that failed and gets the file's name in front below.
    if (host::read_bounded(file, rules, bytes, why))
        record = RecordFile::open(std::move(bytes), why);
    if (!record) error = file.string() + ": " + why;
    return record;
}

}  // namespace app::replay
