#pragma once
// Script expectations that read one kind of state each, kept apart from the
// runner's core so that new ones are added here, one function and one table
// row each:
//   expect playing PATH true|false     a sound source is playing
//   expect static NAME OP VALUE        a process-wide value (host/scene/shared_values.h)
//   expect position, expect distance   where things are (script_places.h)

#include <string>
#include <string_view>
#include <vector>

#include "app/script/script_words.h"

namespace host {
class Scene;
}

namespace app {

// Checks the expectation; false with "expected ..., got ..." or why it cannot check.
using Expectation = bool (*)(const host::Scene& scene, const std::vector<Word>& words,
                             std::string& error);

// The expectation named by the word after `expect`, or null.
Expectation find_expectation(std::string_view what);

}  // namespace app
