/*
 * Makes a uniquely named temporary folder on construction and deletes it with its content on
 * destruction.
 */
#include "app/session/scratch_folder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace app {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name into pattern itself; on failure path_ stays empty.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing from the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace app
