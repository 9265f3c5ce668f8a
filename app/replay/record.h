#pragma once
// A recorded run: where it started (seed, first scene, the scene files' digest, every value of
// the store), every frame's length with the input fed before it, and how it ended (frames, the
// digests of the log, the store and the result lines, and those lines). A replay feeds the same
// input to the same start and must reach the same end.
//
// The file (compact, little-endian, versioned):
//   "HUNTREC" 0x1a, u16 version,
//   then sections, each: a tag byte, a varint length, the payload, its CRC-32:
//     'H' the start, once, first;
//     'F' up to kChunkFrames frames, as many as needed, in order;
//     'E' the end, once, last; nothing may follow it.
// Names of buttons, axes, objects and operations are written once and then by number. A damaged
// byte fails its section's CRC, a cut file lacks its end, another program's file its mark, a
// newer format its version: each is refused with the byte offset and the frames concerned.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/reflect.h"
#include "host/store/prefs.h"

namespace app::replay {

inline constexpr std::uint16_t kRecordVersion = 1;
inline constexpr std::size_t kChunkFrames = 1024;
// A record file's bytes at most: a hand-played run writes about a byte a frame, so this is weeks
// of play.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{256} << 20;

// A component in the scene as it stood when it was fed: the child indices from the scene's
// roots down, the component's index among its object's components, and the object's name (a
// replay checks it, so a scene that grew differently is caught at the first feed).
struct Place {
    std::vector<std::uint32_t> path;
    std::uint32_t component = 0;
    std::string name;
    bool operator==(const Place&) const = default;
};

struct Event {
    enum class Kind : std::uint8_t { button, axis, press, release, stick, call, cancel };
    Kind kind = Kind::button;
    std::string name;  // button, axis or operation
    bool held = false;
    float x = 0, y = 0;  // axis value (x), stick deflection
    Place place;         // press, release, cancel, stick, call
    host::Arg arg;       // call
    bool operator==(const Event&) const = default;
};

struct Frame {
    float delta = 0;            // unscaled seconds the frame covered
    std::vector<Event> events;  // fed before the frame, in order
    bool operator==(const Frame&) const = default;
};

struct Outcome {
    std::uint64_t frames = 0;
    std::uint64_t log_digest = 0;
    std::uint64_t store_digest = 0;
    std::uint64_t lines_digest = 0;
    std::vector<std::string> lines;  // the result lines, as the run printed them
    bool operator==(const Outcome&) const = default;
};

struct Record {
    unsigned seed = 1;
    std::string first_scene = "Boot";
    std::uint64_t scenes_digest = 0;
    host::PrefValues store;  // every value when the run began
    std::vector<Frame> frames;
    Outcome end;
    bool operator==(const Record&) const = default;
};

// A record as a replay reads it: every section checked and the start and the end decoded when it
// is opened, the frames kept as the file holds them and decoded a section at a time as they are
// asked for, so a long record costs little more than its size (a frame decoded whole takes
// thirty times its byte).
class RecordFile {
public:
    // The record in `bytes`, or nothing with `error` saying what is wrong and where ("at byte
    // 812, in frames 1024 to 2047: ...").
    static std::optional<RecordFile> open(std::string bytes, std::string& error);

    // The record without its frames.
    const Record& head() const { return head_; }
    std::size_t frames() const { return frames_; }
    // Frame `index`; cheapest in order, as a replay asks. The reference holds until the next call.
    const Frame& frame(std::size_t index);
    // Every frame decoded at once, for tools and tests.
    Record whole();

private:
    struct FrameSection {
        std::size_t first;  // its first frame
        std::size_t payload_at;
        std::size_t length;
    };
    RecordFile() = default;
    bool check(std::string& error);
    void rewind();

    std::string bytes_;
    Record head_;
    std::size_t frames_ = 0;
    std::vector<FrameSection> sections_;
    // What decoding in order carries from section to section, and the section decoded last.
    std::vector<std::string> names_;
    float last_delta_ = -1;
    std::size_t next_section_ = 0;
    std::size_t first_held_ = 0;
    std::vector<Frame> held_;
};

std::string encode(const Record& record);
// The whole record, or nothing with `error` as RecordFile::open gives it.
std::optional<Record> decode(std::string_view bytes, std::string& error);

// Where a run's record will go, claimed before the run: FILE.part is made at once, so a place
// that cannot be written is found before anything is played, not after a whole level. The
// record is written into the part file and renamed into place, so a reader never sees half a
// record; a claim dropped unwritten removes its part file.
class RecordTarget {
public:
    RecordTarget() = default;
    RecordTarget(const RecordTarget&) = delete;
    RecordTarget& operator=(const RecordTarget&) = delete;
    ~RecordTarget();

    // False with `error` ("FILE.part: cannot be written (No such file or directory)").
    bool claim(const std::filesystem::path& file, std::string& error);
    bool claimed() const { return out_.is_open(); }
    bool write(const Record& record, std::string& error);

private:
    std::filesystem::path file_;
    std::filesystem::path part_;
    std::ofstream out_;
};

// Claims `file` and writes `record` to it.
bool write_record_file(const std::filesystem::path& file, const Record& record, std::string& error);
// Errors name the file first: "FILE: at byte 812, ...". A file that is not a regular one, is
// larger than kMaxRecordBytes or lacks the record's mark is refused before the rest is read.
std::optional<RecordFile> read_record_file(const std::filesystem::path& file, std::string& error);

}  // namespace app::replay
