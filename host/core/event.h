#pragma once
// Process-wide multicast events. Handlers are (owner, member operation) pairs
// and run in the order they were added. A raise works on a snapshot: a handler
// added during a raise runs from the next raise on, a handler removed during a
// raise is skipped if it has not run yet, and handlers whose owner has been
// destroyed are skipped.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "host/core/ref.h"

namespace host {

template <class... Args>
class Event {
public:
    template <class Owner>
    void add(Owner& owner, void (Owner::*operation)(Args...)) {
        handlers_.push_back(std::make_shared<Handler>(Handler{
            owner.lifeline(), &owner, key_of(operation),
            [target = &owner, operation](Args... args) { (target->*operation)(args...); }, false}));
    }

    template <class Owner>
    void remove(Owner& owner, void (Owner::*operation)(Args...)) {
        const auto key = key_of(operation);
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) {
            return h->owner == static_cast<const void*>(&owner) && h->key == key;
        });
        if (it == handlers_.end()) return;
        (*it)->removed = true;
        handlers_.erase(it);
    }

    void raise(Args... args) {
        if (handlers_.empty()) return;
        // The outermost raise keeps its snapshot in storage that outlives it;
        // a raise from inside a handler takes one of its own.
        std::vector<std::shared_ptr<Handler>> nested;
        std::vector<std::shared_ptr<Handler>>& snapshot = raising_ ? nested : snapshot_;
        snapshot.assign(handlers_.begin(), handlers_.end());
        ++raising_;
        for (const auto& handler : snapshot) {
            if (handler->removed || !handler->lifeline->alive) continue;
            handler->call(args...);
        }
        --raising_;
        snapshot.clear();
        std::erase_if(handlers_, [](const auto& h) { return !h->lifeline->alive; });
    }

    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }
    // Drops every handler; for test fixtures that need a clean process.
    void reset() {
        for (auto& handler : handlers_) handler->removed = true;
        handlers_.clear();
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class Operation>
    static Key key_of(Operation operation) {
        static_assert(sizeof(Operation) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &operation, sizeof(Operation));
        return key;
    }

    struct Handler {
        std::shared_ptr<Lifeline> lifeline;
        const void* owner;
        Key key;
        std::function<void(Args...)> call;
        bool removed;
    };
    std::vector<std::shared_ptr<Handler>> handlers_;
    std::vector<std::shared_ptr<Handler>> snapshot_;
    int raising_ = 0;
};

}  // namespace host
