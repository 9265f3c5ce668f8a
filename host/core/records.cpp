/*
 * Holds the process-wide switch for histories, off until set.
 */
#include "host/core/records.h"

namespace host {
namespace {

bool g_keep = false;

}  // namespace

bool keeping_histories() { return g_keep; }
void keep_histories(bool keep) { g_keep = keep; }

}  // namespace host
