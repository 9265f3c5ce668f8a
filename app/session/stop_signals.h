#pragma once
// SIGINT and SIGTERM end a long run in an orderly way: the first one only raises a flag that the
// run loop reads between frames, so the run ends after the frame under way and the store is
// flushed. A second one of the same kind ends the program at once, as the shell user expects.

#include <atomic>

namespace app {

// Installs the handlers (once per process) and clears the flag.
void watch_stop_signals();
// Raised by a watched signal; the run loop reads it.
const std::atomic<bool>& stop_requested();
// The signal that raised it; 0 while none did.
int stop_signal();
// Puts the default handlers back.
void unwatch_stop_signals();

}  // namespace app
