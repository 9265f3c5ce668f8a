/*
 * Runs the bindings in list order and counts those returning true.
 */
#include "host/events/bindings.h"

namespace host {

int run_bindings(const std::vector<Binding>& bindings) {
    int ran = 0;
    for (const Binding& b : std::vector<Binding>(bindings)) ran += b.run() ? 1 : 0;
    return ran;
}

}  // namespace host
