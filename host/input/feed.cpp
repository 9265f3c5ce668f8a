/*
 * Tells one watcher about operations fed in from outside the world's frames, then runs them. A
 * FeedScope opened around each feed decides whether the watcher hears of it.
 */
#include "host/input/feed.h"

#include "host/core/log.h"
#include "host/core/world.h"

namespace host {
namespace {

FeedWatcher* g_watcher = nullptr;
int g_depth = 0;  // feeds under way, nested ones included

}  // namespace

void set_feed_watcher(FeedWatcher* watcher) { g_watcher = watcher; }
FeedWatcher* feed_watcher() { return g_watcher; }

FeedScope::FeedScope() {
    const bool outside_frame = !World::exists() || !World::current().in_frame();
    // Only the outermost feed gets the watcher: what an operation feeds in turn follows from the
    // first call, so telling both would count it twice.
    if (g_depth == 0 && outside_frame) watcher_ = g_watcher;
    ++g_depth;
}

FeedScope::~FeedScope() { --g_depth; }

bool feed_call(Component& target, std::string_view op_name, const Arg& arg) {
    const ComponentType* type = Registry::instance().type_of(target);
    const OpInfo* op = type ? type->op(op_name) : nullptr;
    if (!op) {
        log("feed: ", target.type_name(), " has no operation ", op_name);
        return false;
    }
    if (op->arg != ArgKind::None && !arg_fits(op->arg, arg)) return invoke(target, *op, arg);
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->call(target, *op, arg);
    return invoke(target, *op, arg);
}

}  // namespace host
