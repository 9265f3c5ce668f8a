// Every test reads the stand-ins' histories as they happen.
#include "host/core/records.h"

namespace {

const bool keep = (host::keep_histories(true), true);

}  // namespace
