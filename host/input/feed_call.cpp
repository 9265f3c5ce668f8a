/*
 * Looks up a component's operation by name in the registry, tells the feed's watcher, and invokes
 * it.
 */
#include "host/input/feed_call.h"

#include "host/core/feed.h"
#include "host/core/log.h"
#include "host/core/reflect.h"

namespace host {

bool feed_call(Component& target, std::string_view op_name, const Arg& arg) {
    const ComponentType* type = Registry::instance().type_of(target);
    const OpInfo* op = type ? type->op(op_name) : nullptr;
    if (!op) {
        log("feed: ", target.type_name(), " has no operation ", op_name);
        return false;
    }
    if (op->arg != ArgKind::None && !arg_fits(op->arg, arg)) return invoke(target, *op, arg);
    // Lives until invoke returns, so feeds the operation makes in turn count as nested and are not
    // told.
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->call(target, *op, arg);
    return invoke(target, *op, arg);
}

}  // namespace host
