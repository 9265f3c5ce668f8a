/*
 * Holds the process's one Records object, created on first use and replaced by an empty one on
 * reset.
 */
#include "host/records.h"

#include "host/process_reset.h"

namespace host {

Records& records() {
    static Records instance;
    return instance;
}

namespace {
const ProcessReset reset_records([] { records() = Records{}; });
}  // namespace

}  // namespace host
