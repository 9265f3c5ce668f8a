// `hunt shot` and `hunt play --window` from the outside: a PNG of the size asked for, and one
// plain line with status 2 when there is nothing to draw on, while the headless commands work.
#include <gtest/gtest.h>

#include <fstream>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using test_support::run_program;

// Width and height from a PNG file's header; zeros when it is not a PNG.
std::pair<int, int> png_size(const std::filesystem::path& file) {
    // A PNG starts with 8 signature bytes, then the 4-byte length and 4-byte type of its header
    // chunk, so the width is at byte 16 and the height at byte 20. Those 24 bytes are all that is
    // read.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file that is missing or shorter than 24 bytes leaves the stream failed, so it gives zeros
    // just as a wrong signature does.
    if (!in || !std::equal(signature, signature + 8, header)) return {0, 0};
    auto word = [&](int at) {
        // The numbers are stored high byte first: 320 is the bytes 0, 0, 1, 64, which gives 256 +
        // 64.
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {word(16), word(20)};
}

// The program runs as a process of its own, so its video driver is chosen through environment
// variables and not by a call.
test_support::ProgramOptions offscreen() {
    test_support::ProgramOptions options;
    options.environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    return options;
}

// No X server to reach: SDL has no display, whatever the machine has.
test_support::ProgramOptions no_display() {
    test_support::ProgramOptions options;
    // With a driver named, SDL does not go on to try another one, such as Wayland, that the
    // machine may offer.
    options.environment = {
        {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":7913"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    return options;
}

TEST(ShotCommand, WritesAPictureOfTheSizeAsked) {
    test_support::TempDir dir;
    const auto out = dir.path() / "home.png";
    const auto run = run_program(HUNT_BINARY,
                                 {"--store", (dir.path() / "p.db").string(), "shot", "--out",
                                  out.string(), "--scene", "Home", "--size", "320x200"},
                                 dir.path(), offscreen());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(png_size(out), std::make_pair(320, 200));
}

TEST(ShotCommand, AScriptIsPlayedAndWhereItStoppedIsShown) {
    test_support::TempDir dir;
    const auto script = dir.path() / "home.hunt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program is started to read it.
    std::ofstream(script) << "load Home\nexpect scene Home\n";
    const auto home = dir.path() / "home.png", menu = dir.path() / "menu.png";
    const auto run = run_program(
        HUNT_BINARY,
        {"shot", "--out", home.string(), "--script", script.string(), "--size", "320x180"},
        dir.path(), offscreen());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(png_size(home), std::make_pair(320, 180));
    // The same scene loaded directly draws the same picture.
    const auto direct = run_program(HUNT_BINARY,
                                    {"--store", (dir.path() / "p.db").string(), "shot", "--out",
                                     menu.string(), "--scene", "Home", "--size", "320x180"},
                                    dir.path(), offscreen());
    EXPECT_EQ(direct.status, 0) << direct.err;
    std::ifstream a(home, std::ios::binary), b(menu, std::ios::binary);
    const std::string first{std::istreambuf_iterator<char>(a), {}};
    const std::string second{std::istreambuf_iterator<char>(b), {}};
    // Compares whole files byte for byte, so drawing and PNG encoding must both be repeatable: a
    // time stamp or a picture that depends on the clock would break it. The size check on the
    // first file matters too, as two unreadable files would compare equal as empty strings.
    EXPECT_EQ(first, second);
}

// A sniper level on a fresh store: the level and the sniper it forces are unlocked as `hunt
// level` unlocks them, so the bot plays it instead of stopping at the weapon screen.
TEST(ShotCommand, ASniperLevelIsReachedOnAFreshStore) {
    test_support::TempDir dir;
    const auto out = dir.path() / "level4.png";
    const auto run = run_program(
        HUNT_BINARY,
        {"shot", "--out", out.string(), "--level", "4", "--at", "1", "--size", "320x180"},
        dir.path(), offscreen());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("autopilot stopped"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("before the moment asked for"), std::string::npos) << run.err;
    EXPECT_EQ(png_size(out), std::make_pair(320, 180));
}

TEST(ShotCommand, ABadSizeIsAUsageError) {
    test_support::TempDir dir;
    const auto run = run_program(
        HUNT_BINARY, {"shot", "--out", (dir.path() / "x.png").string(), "--size", "big"},
        dir.path(), offscreen());
    EXPECT_EQ(run.status, 2);
    // The message has to name the option at fault, not merely fail.
    EXPECT_NE(run.err.find("--size"), std::string::npos) << run.err;
}

TEST(ShotCommand, WithoutADisplayShotAndWindowSaySoInOneLineAndHeadlessStillWorks) {
    test_support::TempDir dir;
    const std::string store = (dir.path() / "p.db").string();
    const std::vector<std::vector<std::string>> drawing = {
        {"--store", store, "shot", "--out", (dir.path() / "x.png").string()},
        {"--store", store, "play", "--window", "--autopilot"},
    };
    for (const auto& args : drawing) {
        const auto run = run_program(HUNT_BINARY, args, dir.path(), no_display());
        // args[2] is the command, after "--store" and its path, and tells the two cases apart in a
        // failure.
        EXPECT_EQ(run.status, 2) << args[2];
        // Counts line ends, so the message must finish with a newline and have no other.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
    }
    // A shot that fails must not leave a file behind that could be taken for a picture.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
    // Run in the same environment without a display, which shows that this command needs none.
    const auto check = run_program(HUNT_BINARY, {"check"}, dir.path(), no_display());
    EXPECT_EQ(check.status, 0) << check.out;
}

}  // namespace
