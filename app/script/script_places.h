#pragma once
// Where things are, for scenario scripts: world positions and distances.
//   expect position PATH OP X Y Z [within T]   OP: == != ~= (~= within T, else 0.001)
//   expect distance PATH PATH OP N             OP as for numbers (script_compare.h)
// A path may name an object or one of its components (the object is meant).

#include <string>
#include <vector>

#include "app/script/script_words.h"
#include "host/core/scene.h"

namespace app {

// `w` is the whole line, "expect" first. True when the expectation holds;
// otherwise false with "expected ..., got ..." or the reason it cannot be checked.
bool expect_position(const std::vector<Word>& w, const host::Scene& scene, std::string& error);
bool expect_distance(const std::vector<Word>& w, const host::Scene& scene, std::string& error);

}  // namespace app
