#pragma once
// Runs delayed routines and delayed calls on the clock of scaled game time.
// Owned by the world; cleared when a scene unloads.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/routine.h"

namespace host {

class Component;

class Scheduler {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr double kBucketsPerSecond = 256;  // a power of two

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Starts a routine owned by `owner` and runs it up to its first wait.
    void start(Component& owner, Routine routine, double now, std::uint64_t frame);
    // Runs `call` once `seconds` of game time from now have passed. A null
    // owner means the scene owns the call.
    void call_later(Component* owner, double seconds, std::function<void()> call, double now,
                    std::uint64_t frame);

    // Resumes every routine and runs every call that is due at `now`.
    void run_due(double now, std::uint64_t frame);

    // Stops the routines (not the calls) owned by a component.
    void stop_routines(Component& owner);
    // Stops everything owned by a component.
    void stop_all(Component& owner);
    // Stops everything.
    void clear();

    std::size_t pending() const { return live_tasks_; }

    // Called by the awaitables.
    void suspend_for(std::uint32_t task, double seconds);
    void suspend_for_frame(std::uint32_t task);

private:
    // What a resume and a wait touch, packed in 56 bytes so ten thousand
    // waiting routines stay in cache; a delayed call's function lives apart,
    // in calls_.
    struct Task {
        Routine::Handle routine;
        double deadline = 0;
        std::uint64_t order = 0;        // start order: the tie-break between equal deadlines
        std::uint64_t ready_frame = 0;  // the first frame its pending timed wait may resume in
        Component* owner = nullptr;
        // Changes at every suspension and release; queue entries that carry an
        // older value are stale and skipped.
        std::uint32_t generation = 0;
        std::uint32_t prev = kNone, next = kNone;  // the owner's task list
        bool in_use = false;
        bool running = false;
        bool cancelled = false;
        bool resumed_for_deadline = false;
    };
    // A pending timed wait: 16 bytes, so a frame's worth of due waits is half the memory it
    // would be with the task's order and ready frame copied in (they are read from the task,
    // which the resume touches anyway).
    struct Timed {
        std::uint64_t key;  // the deadline's bits: non-negative doubles order like them
        std::uint32_t task;
        std::uint32_t generation;
        double deadline() const;
    };
    bool later(const Timed& a, const Timed& b) const;
    auto by_later() const {
        return [this](const Timed& a, const Timed& b) { return later(a, b); };
    }
    struct Queued {
        std::uint32_t task;
        std::uint32_t generation;
        std::uint64_t ready_frame;  // the frame after the one it was queued in
    };

    std::uint32_t allocate(Component* owner);
    void release(std::uint32_t task);
    void cancel(std::uint32_t task);
    void push_timed(std::uint32_t task, double deadline, std::uint64_t ready_frame);
    void insert(const Timed& entry);
    void insert_far(const Timed& entry);
    void insert_growing(std::vector<Timed>& list, std::size_t slot, const Timed& entry);
    void run_bucket(std::vector<Timed>& bucket, double now, std::uint64_t frame);
    void resume(std::uint32_t task, bool for_deadline);
    bool valid(std::uint32_t task, std::uint32_t generation) const;

    // Timed waits sit in a calendar: a ring of buckets, each 1/kBucketsPerSecond
    // of game time wide, kept in deadline order. Deadlines past the ring's reach
    // wait in `far_` until the ring comes near them. A resume therefore costs
    // an append, not a heap walk.
    static constexpr std::size_t kBuckets = 4096;  // 16 s of reach; a power of two
    static_assert((kBuckets & (kBuckets - 1)) == 0);

    std::vector<Task> tasks_;
    std::vector<std::function<void()>> calls_;  // by task; empty for a routine
    std::vector<std::uint32_t> free_;
    std::vector<std::vector<Timed>> buckets_ = std::vector<std::vector<Timed>>(kBuckets);
    std::vector<unsigned char> bucket_sorted_ = std::vector<unsigned char>(kBuckets, 1);
    std::int64_t cursor_ = 0;  // the earliest bucket that may hold entries
    std::vector<Timed> far_;   // a binary heap, earliest first
    // Storage of emptied buckets, reused so the ring does not keep a full
    // bucket's capacity in every slot it has passed.
    std::vector<std::vector<Timed>> spare_;
    std::size_t timed_count_ = 0;
    std::vector<Queued> next_frame_;
    std::vector<Queued> this_frame_;
    std::vector<Timed> not_yet_;
    std::uint64_t next_order_ = 0;
    std::size_t live_tasks_ = 0;
    double now_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace host
