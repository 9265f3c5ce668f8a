// The commands that read a file a user names (`hunt replay`, `hunt script`, `hunt check`), run as
// the real program on what a careless user or an attacker would give them: a device that never
// ends, a pipe nobody writes to, a file far larger than any real one. Each is refused at once,
// within a small memory, saying what it is, and nothing in the folder changes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/replay/digest.h"
#include "app/replay/record.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::ProgramOutcome;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

class ReadingCommands : public testing::Test {
protected:
    // Runs `hunt ARGS...` with a few seconds and, where the sanitizer's own reservations allow,
    // an address space well below what reading the input whole would take.
    Outcome hunt(std::vector<std::string> args) {
        test_support::ProgramOptions options;
        options.environment = {{"XDG_DATA_HOME", (dir / "data").string()}};
        if (!kAddressSanitizer) options.memory_cap = rlim_t{768} << 20;
        options.seconds = 60;
        return test_support::run_program(HUNT_BINARY, std::move(args), dir.path(), options);
    }

    test_support::TempDir dir;
};

struct Input {
    const char* what;
    const char* name;  // in the folder "inputs", with the command's file ending
    const char* says;
};

TEST_F(ReadingCommands, ADeviceAPipeOrAHugeFileIsRefusedAtOnce) {
    struct Command {
        std::vector<std::string> args;  // the file goes last
        const char* ending;
        int status;
    };
    const Command commands[] = {
        {{"replay"}, ".rec", 2},
        {{"script"}, ".hunt", 1},
        {{"check"}, ".json", 1},
    };
    const Input inputs[] = {
        {"a link to /dev/zero", "zero", "it is a device, not a file"},
        {"a pipe nobody writes to", "pipe", "it is a pipe, not a file"},
        {"a file of 1 GB", "huge", "it holds 1073741824 bytes, more than the "},
    };
    const std::filesystem::path inputs_folder = dir / "inputs";
    std::filesystem::create_directory(inputs_folder);
    for (const Command& command : commands) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(command.args[0] + " on " + input.what);
            const std::filesystem::path file =
                inputs_folder / (std::string(input.name) + command.ending);
            if (std::string(input.name) == "zero") {
                std::filesystem::create_symlink("/dev/zero", file);
            } else if (std::string(input.name) == "pipe") {
                ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
            } else {
                test_support::write_file(file, "");
                std::filesystem::resize_file(file, std::uintmax_t{1} << 30);  // sparse: no disk
            }
            const std::string before = test_support::folder_listing(inputs_folder);
            std::vector<std::string> args = command.args;
            args.push_back(file.string());
            const Outcome run = hunt(args);
            EXPECT_EQ(run.status, command.status) << run.out << run.err;
            EXPECT_NE((run.out + run.err).find(input.says), std::string::npos)
                << run.out << run.err;
            EXPECT_EQ(test_support::folder_listing(inputs_folder), before);
            std::filesystem::remove(file);
        }
    }
}

void varint(std::string& out, std::uint64_t n) {
    for (;; n >>= 7) {
        out += static_cast<char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
        if (n < 0x80) return;
    }
}

std::string section(char tag, const std::string& payload) {
    std::string out(1, tag);
    varint(out, payload.size());
    out += payload;
    const std::uint32_t crc = app::replay::crc32(payload);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((crc >> (8 * i)) & 0xff);
    return out;
}

// A record of `frames` quiet frames (a byte each) whose end counts `counted` of them.
std::string quiet_record(std::size_t frames, std::size_t counted) {
    const std::string empty = app::replay::encode(app::replay::Record{});
    std::string out = empty.substr(0, empty.rfind('E'));  // mark, version, start
    for (std::size_t first = 0; first < frames; first += app::replay::kChunkFrames) {
        const std::size_t n = std::min(app::replay::kChunkFrames, frames - first);
        std::string payload;
        varint(payload, first);
        varint(payload, n);
        // The first frame says its length (1/60 s); the others keep it and are fed nothing.
        if (first == 0) payload += std::string("\x01\x89\x88\x88\x3c", 5);
        payload.append(first == 0 ? n - 1 : n, '\0');
        out += section('F', payload);
    }
    std::string end;
    varint(end, counted);
    end.append(24, '\0');
    varint(end, 0);
    return out + section('E', end);
}

// Twenty million frames in a 20 MB file: decoded whole they would take over a gigabyte, so the
// check of the record runs within the address space the test allows the program only when it
// decodes them a section at a time.
TEST_F(ReadingCommands, ALongRecordIsCheckedWithinASmallMultipleOfItsSize) {
    const std::size_t frames = 20'000'000;
    const std::filesystem::path file = dir / "long.rec";
    test_support::write_file(file, quiet_record(frames, frames + 1));
    const Outcome run = hunt({"replay", file.string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("the end counts 20000001 frames, the record holds 20000000"),
              std::string::npos)
        << run.err;
}

TEST_F(ReadingCommands, ARecordThatCannotBeWrittenIsFoundBeforePlaying) {
    const std::filesystem::path nowhere = dir / "no-such-folder" / "run.rec";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"play", "--autopilot", "--record", nowhere.string()},
          std::vector<std::string>{"level", "1", "--record", nowhere.string()}}) {
        SCOPED_TRACE(args[0]);
        const Outcome run = hunt(args);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_EQ(run.out, "") << "nothing may be played";
        EXPECT_NE(run.err.find(nowhere.string() + ".part: cannot be written"), std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "no store may be opened";
    }
}

}  // namespace
