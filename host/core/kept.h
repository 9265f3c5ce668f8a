#pragma once
// A few things made lately, kept by key for the next load that wants the very same: parsed scene
// files, scene templates, terrain grids. When room is needed the least lately used goes, so a
// stream of one-off keys (a fuzzer's texts, a test's grounds) cannot pile up, while what every
// level start asks for stays.
//
// Not locked: each owner guards its own with a mutex, since a lookup often checks more than the
// key under the same lock.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace host {

template <class Key, class Value>
class KeptLatest {
public:
    explicit KeptLatest(std::size_t most) : most_(std::max<std::size_t>(most, 1)) {}

    // The value kept under `key`, counted as just used; null when there is none.
    Value* find(const Key& key) {
        for (Entry& e : entries_) {
            if (e.key != key) continue;
            e.used = ++clock_;
            return &e.value;
        }
        return nullptr;
    }

    // Keeps `value` under `key`, in place of what was kept under it, or of the least lately used
    // when all the room is taken.
    Value& keep(Key key, Value value) {
        Entry made{std::move(key), std::move(value), ++clock_};
        auto slot = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.key == made.key; });
        if (slot == entries_.end() && entries_.size() < most_) {
            return entries_.emplace_back(std::move(made)).value;
        }
        if (slot == entries_.end()) {
            slot = std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.used < b.used; });
        }
        *slot = std::move(made);
        return slot->value;
    }

    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Key key;
        Value value;
        std::uint64_t used = 0;
    };
    std::size_t most_;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
};

}  // namespace host
