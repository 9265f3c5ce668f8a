#pragma once
// Running a list of bound calls for a scene event. The list is copied first,
// so a call that changes the list (or destroys its owner) cannot disturb the
// rest of the run; a call whose target is gone is skipped.

#include <vector>

#include "host/core/reflect.h"

namespace host {

// How many calls ran (targets still there).
int run_bindings(const std::vector<Binding>& bindings);

}  // namespace host
