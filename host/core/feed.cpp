/*
 * Counts nested feeds in process-wide state, so a scope gets the watcher only at depth zero and
 * outside a running frame.
 */
#include "host/core/feed.h"

namespace host {
namespace {

FeedWatcher* g_watcher = nullptr;
int g_depth = 0;  // feeds under way, nested ones included
bool g_frame_running = false;

}  // namespace

void set_feed_watcher(FeedWatcher* watcher) { g_watcher = watcher; }
FeedWatcher* feed_watcher() { return g_watcher; }
void set_frame_running(bool running) { g_frame_running = running; }

FeedScope::FeedScope() {
    if (g_depth == 0 && !g_frame_running) watcher_ = g_watcher;
    // Counted even when nobody is told, because the destructor always decrements.
    ++g_depth;
}

FeedScope::~FeedScope() { --g_depth; }

}  // namespace host
