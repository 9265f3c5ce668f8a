/*
 * Turns SIGINT and SIGTERM into a flag that ordinary code polls. The handler touches nothing but
 * two process-wide variables, since little else may be done inside a signal handler.
 */
#include "app/session/stop_signals.h"

#include <signal.h>

namespace app {
namespace {

std::atomic<bool> requested{false};
volatile sig_atomic_t which = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is raised inside a signal handler");

void on_signal(int signal) {
    // Stored before the flag, so code that sees the flag raised also finds the number.
    which = signal;
    requested.store(true);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void watch_stop_signals() {
    // Cleared before the handlers go in, so a signal arriving right after installation is not
    // wiped out.
    requested.store(false);
    which = 0;
    // SA_RESETHAND: the next signal of the same kind finds the default action again.
    install(SIGINT, &on_signal, SA_RESETHAND);
    install(SIGTERM, &on_signal, SA_RESETHAND);
}

const std::atomic<bool>& stop_requested() { return requested; }

int stop_signal() { return which; }

void unwatch_stop_signals() {
    install(SIGINT, SIG_DFL, 0);
    install(SIGTERM, SIG_DFL, 0);
}

}  // namespace app
