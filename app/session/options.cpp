/*
 * Picks the folder a run's scenes come from.
 */
#include "app/session/options.h"

#include "host/scene/scene_files.h"

namespace app {

std::filesystem::path scenes_folder(const GlobalOptions& options) {
    // A named path is returned as given, without checking it exists.
    return options.scenes.empty() ? host::SceneFiles::default_folder() : options.scenes;
}

}  // namespace app
