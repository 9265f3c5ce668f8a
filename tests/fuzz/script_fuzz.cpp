// Scenario scripts from arbitrary bytes, against a small scene with every kind
// of widget: a bad line must fail the file with a message, never crash.
//
// Two targets are built from this file. script_fuzz, for the parser's paths, has
// only the small scene in its folder: a world over the real scenes costs most of
// a run, and the parser is reached thousands of times a second without it.
// script_run_fuzz (HUNT_FUZZ_REAL_SCENES) adds a copy of the real scenes, so the
// real scripts among the seeds play for real: slower, for whole runs.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script/script_runner.h"
#include "app/session/scratch_folder.h"

namespace {

const char* const kScene = R"({
  "assets": {"clips": {"click": 0.5}},
  "prefabs": {"Label": {"name": "Label", "components": [{"type": "Text", "fields": {"text": "5"}}]}},
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "Button", "fields": {
        "on_press": [{"target": "/Speaker", "op": "play"}],
        "on_release": [{"target": "/Speaker", "op": "stop"}]}}]},
      {"prefab": "Label", "name": "Score"},
      {"name": "Bar", "components": [{"type": "Slider", "fields": {"max_value": 3, "value": 1}}]}]},
    {"name": "Speaker", "components": [{"type": "SoundSource", "fields": {"clip": "click"}}]},
    {"name": "Anim", "active": false, "components": [{"type": "StateMachine"},
      {"type": "ClipPlayer", "fields": {"clips": ["click"], "default_clip": "click"}}]}
  ]})";

// Made once per fuzzing process, and removed when the process exits.
const std::filesystem::path& scenes_folder() {
    // Each script opens a fresh store in a scratch folder: in memory, where there is such a
    // folder, the store's files cost no disk work.
    static const bool in_memory = [] {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) {
            setenv("TMPDIR", "/dev/shm", 1);
        }
        return true;
    }();
    (void)in_memory;
    static const app::ScratchFolder folder("hunt-fuzz");
    static const bool written = [] {
        if (folder.path().empty()) abort();
#if HUNT_FUZZ_REAL_SCENES
        std::filesystem::copy(HUNT_SOURCE_SCENES, folder.path(),
                              std::filesystem::copy_options::recursive);
#endif
        std::ofstream(folder.path() / "Fuzz.json") << kScene;
        std::ofstream(folder.path() / "Other.json") << "{}";
        return true;
    }();
    (void)written;
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::ScriptOptions options;
    options.scenes = scenes_folder();
    options.max_frames = 300;
    std::ostringstream out;
    app::run_script_text(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.hunt",
                         options.scenes, options, out);
    return 0;
}
