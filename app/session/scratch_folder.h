#pragma once
// A fresh folder under the system's temporary folder for files nobody keeps (a script's store,
// the store of `hunt level`), removed with its content at the end.

#include <filesystem>
#include <string_view>

namespace app {

class ScratchFolder {
public:
    // Named `prefix` followed by random letters.
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace app
