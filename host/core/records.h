#pragma once
// What the stand-ins did, kept for tests to read: the clips a sound source or
// clip player was asked for (their history()). Like log lines, the entries
// are only made while someone asks for them, so play runs neither grow them
// nor touch the heap for them.

namespace host {

bool keeping_histories();
void keep_histories(bool keep);

}  // namespace host
