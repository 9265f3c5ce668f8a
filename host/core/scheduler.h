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

    // Resumes every routine and runs every call that is due at `now`, the game time of frame
    // `frame`, which lasted `frame_length` seconds of scaled game time. Later frames are
    // expected to last as long; when they do, each pass finds its due waits in one bucket.
    void run_due(double now, std::uint64_t frame, double frame_length);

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
    // What a resume and a wait touch, packed in 48 bytes so ten thousand
    // waiting routines stay in cache; a delayed call's function lives apart,
    // in calls_.
    struct Task {
        Routine::Handle routine;
        double deadline = 0;
        std::uint64_t order = 0;  // start order: the tie-break between equal deadlines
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
    // A timed wait in the calendar: the deadline and order are read from the task, which the
    // resume touches anyway, so a frame's worth of due waits is 8 bytes each.
    struct Waiting {
        std::uint32_t task;
        std::uint32_t generation;
    };
    // One frame's worth of deadlines (when frames keep their length), in deadline and start
    // order. `first` and `last` bound the deadlines of the entries from `head` on (stale ones
    // included), so a pass knows from them alone whether the whole bucket is due. A bucket
    // fills one cache line, so a wait's insert reads and writes a single line.
    struct alignas(64) Bucket {
        std::vector<Waiting> entries;
        std::uint32_t head = 0;  // entries before it have run
        bool sorted = true;
        double first = 0;
        // The latest deadline as its bits (deadlines are never negative, so the bits order
        // like the values), and its order.
        std::uint64_t last = 0;
        std::uint64_t last_order = 0;
    };
    // A timed wait outside the calendar (past its reach, or due before the next pass could
    // find it in a bucket), carrying its own ordering so stale ones cannot upset a heap.
    struct Held {
        double deadline;
        std::uint64_t order;
        std::uint32_t task;
        std::uint32_t generation;
    };
    static bool held_later(const Held& a, const Held& b) {
        return a.deadline != b.deadline ? a.deadline > b.deadline : a.order > b.order;
    }
    // A wait due already when it began (a call after no time at all): it runs in the first
    // pass of a later frame, ahead of everything the calendar holds.
    struct Soon {
        Held entry;
        std::uint64_t ready_frame;
    };
    struct Queued {
        std::uint32_t task;
        std::uint32_t generation;
        std::uint64_t ready_frame;  // the frame after the one it was queued in
    };

    std::uint32_t allocate(Component* owner);
    void release(std::uint32_t task);
    void cancel(std::uint32_t task);
    void push_timed(std::uint32_t task, double deadline, bool due_this_pass);
    std::int64_t bucket_of(double deadline) const;
    void insert(std::uint32_t task, double deadline, std::uint64_t order, std::uint32_t generation);
    bool insert_after_others(std::uint32_t task, double deadline, std::uint64_t order,
                             std::uint32_t generation);
    void suspend_for_other(std::uint32_t task, double seconds);
    void insert_growing(Bucket& bucket, Waiting entry);
    void insert_far(const Held& entry);
    void bring_near();
    void run_soon(std::uint64_t frame);
    void run_timed(double due_by);
    bool run_bucket(Bucket& bucket, double due_by);
    void sort_rest(Bucket& bucket);
    void reset(Bucket& bucket);
    void run_timed_entry(std::uint32_t task);
    void replan(double now, double frame_length);
    void follow_frame_length(double now, double frame_length);
    void resume(std::uint32_t task, bool for_deadline);
    bool valid(std::uint32_t task, std::uint32_t generation) const;
    bool still_waiting(Waiting entry) const;
    Bucket& bucket_at(std::int64_t index) {
        return buckets_[static_cast<std::size_t>(index) & (kBuckets - 1)];
    }

    // Timed waits sit in a calendar: a ring of buckets, each one frame of scaled game time
    // wide and aligned with the frames' times, so while frames keep their length a pass
    // drains exactly the bucket of its frame, like the next-frame queue, with no deadline
    // compared per entry. Bucket `i` holds the deadlines due by the plan's `origin_ + i *
    // width_` (give or take a rounding, which the bucket's bounds catch). Frames of another
    // length still find their waits through the bounds; once a new length holds, the
    // calendar is laid out again for it. Deadlines past the ring's reach wait in `far_`.
    static constexpr std::size_t kBuckets = 1024;  // 17 s of reach at 60 frames a second
    static_assert((kBuckets & (kBuckets - 1)) == 0);

    std::vector<Task> tasks_;
    std::vector<std::function<void()>> calls_;  // by task; empty for a routine
    std::vector<std::uint32_t> free_;
    std::vector<Bucket> buckets_ = std::vector<Bucket>(kBuckets);
    double origin_ = 0;
    double start_ = origin_ + 1e-7;  // origin_ with the tolerance of deadlines taken off
    double width_ = 1.0 / 60.0;
    double per_width_ = 60.0;
    double last_frame_length_ = 0;
    std::int64_t cursor_ = 0;  // the earliest bucket that may hold entries
    std::size_t filled_ = 0;   // buckets of the ring that hold entries, stale ones or not
    std::vector<Held> far_;    // a binary heap, earliest first
    // Storage of emptied buckets, reused so the ring does not keep a full
    // bucket's capacity in every slot it has passed.
    std::vector<std::vector<Waiting>> spare_;
    std::vector<Soon> soon_;
    std::vector<Soon> soon_now_;
    std::vector<Held> gathered_;  // scratch of replan
    std::vector<Queued> next_frame_;
    std::vector<Queued> this_frame_;
    std::uint64_t next_order_ = 0;
    std::size_t live_tasks_ = 0;
    double now_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace host
