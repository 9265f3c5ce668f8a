#pragma once
// Runs delayed routines and delayed calls on the clock of scaled game time.
// Owned by the world; cleared when a scene unloads.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/routine.h"

namespace host {

class Component;

class Scheduler {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    Scheduler() = default;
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
    struct Task {
        Routine::Handle routine;
        std::function<void()> call;
        Component* owner = nullptr;
        // Changes at every suspension and release; queue entries that carry an
        // older value are stale and skipped.
        std::uint32_t generation = 0;
        std::uint32_t prev = kNone, next = kNone;  // the owner's task list
        std::uint64_t order = 0;                   // start order
        double deadline = 0;
        bool in_use = false;
        bool running = false;
        bool cancelled = false;
        bool resumed_for_deadline = false;
    };
    struct Timed {
        std::uint64_t key;  // the deadline's bits, for fast ordering
        double deadline;
        std::uint64_t order;
        std::uint64_t ready_frame;
        std::uint32_t task;
        std::uint32_t generation;
    };
    struct Queued {
        std::uint32_t task;
        std::uint32_t generation;
    };

    std::uint32_t allocate(Component* owner);
    void release(std::uint32_t task);
    void cancel(std::uint32_t task);
    void push_timed(std::uint32_t task, double deadline, std::uint64_t ready_frame);
    Timed make_timed(std::uint32_t task, double deadline, std::uint64_t ready_frame);
    void sift_down_top();
    void resume(std::uint32_t task, bool for_deadline);
    bool valid(std::uint32_t task, std::uint32_t generation) const;

    std::vector<Task> tasks_;
    std::vector<std::uint32_t> free_;
    std::vector<Timed> timed_;  // a binary heap, earliest deadline first
    std::vector<Queued> next_frame_;
    std::vector<Queued> this_frame_;
    std::vector<Timed> not_yet_;
    // While the earliest timed routine runs, its next timed wait is held here
    // so the heap top can be replaced in one sift instead of a pop and a push.
    std::uint32_t resuming_top_ = kNone;
    bool has_next_top_ = false;
    Timed next_top_{};
    std::uint64_t next_order_ = 0;
    std::size_t live_tasks_ = 0;
    double now_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace host
