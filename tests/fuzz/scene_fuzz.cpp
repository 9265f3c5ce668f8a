// Scene files from arbitrary bytes: loading must report problems, never crash,
// and a scene that loads must run its first frames. Prefabs come from the real
// scenes' folder, so the real scenes among the seeds load in full.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/world.h"
#include "host/scene/scene_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::World world;
    world.register_scene("Fuzz", [&text](host::Scene& scene, std::string& error) {
        host::SceneProblems problems;
        if (host::SceneFiles::build_text(text, "fuzz.json", HUNT_SOURCE_SCENES "/prefabs", scene,
                                         problems)) {
            return true;
        }
        error = problems.front().text();
        return false;
    });
    if (world.load_scene_now("Fuzz")) world.step_frames(3);
    return 0;
}
