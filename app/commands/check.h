#pragma once
// The scene check behind `hunt check`, callable from tests.

#include <filesystem>
#include <ostream>
#include <vector>

namespace app {

// Checks `files`, or every scene file in `folder` when none is given; prints
// each problem and a closing count. Returns 0 when there is no problem.
int check_scenes(const std::vector<std::filesystem::path>& files,
                 const std::filesystem::path& folder, std::ostream& out);

}  // namespace app
