/*
 * Reports a broken contract on standard error, flushes so the message is out, then aborts without
 * returning.
 */
#include "host/core/check.h"

#include <cstdio>
#include <cstdlib>

namespace host {

void contract_broken(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "hunt: programmer error: %s (%s, %s:%d)\n", message, condition, file,
                 line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace host
