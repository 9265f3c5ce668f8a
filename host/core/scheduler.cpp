#include "host/core/scheduler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <memory>
#include <new>

#include "host/core/component.h"
#include "host/core/log.h"

namespace host {
namespace {

// Waits shorter than this resume next frame; keeps chained zero waits from
// looping inside one frame.
constexpr double kShortest = 1e-6;
// Tolerance of deadline comparisons against accumulated frame times.
constexpr double kEpsilon = 1e-7;
// Bucket numbers stay well inside int64 whatever the deadline (an endless wait included).
constexpr double kFurthestBucket = 4e18;
// Emptied buckets' storage kept for the next buckets to fill.
constexpr std::size_t kSpareBuckets = 4;

}  // namespace

namespace {

// Routine frames in size classes of kFrameGrain bytes; larger ones go
// straight to the heap. A freed frame keeps its memory for the next routine
// of its class.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // up to 2 KiB

struct FreeFrame {
    FreeFrame* next;
};

struct FreeList {
    FreeFrame* first = nullptr;
    std::size_t count = 0;
};

FreeList& free_frames(std::size_t size_class) {
    thread_local FreeList lists[kFrameClasses] = {};
    return lists[size_class];
}

// Frames of the common sizes kept ready whenever a scene goes, so the first
// bite or delay of the next scene's play does not ask the heap.
constexpr std::size_t kReadyClasses = 8;  // up to 512 bytes
constexpr std::size_t kReadyFrames = 32;

void keep_frames_ready() {
#if !defined(__SANITIZE_ADDRESS__)
    for (std::size_t size_class = 1; size_class <= kReadyClasses; ++size_class) {
        FreeList& list = free_frames(size_class);
        while (list.count < kReadyFrames) {
            list.first = new (::operator new(size_class* kFrameGrain)) FreeFrame{list.first};
            ++list.count;
        }
    }
#endif
}

std::size_t frame_class(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    (void)size;
    return kFrameClasses;  // every frame its own, so the sanitizer sees each one's life
#else
    return (size + kFrameGrain - 1) / kFrameGrain;
#endif
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t size_class = frame_class(size);
    if (size_class >= kFrameClasses) return ::operator new(size);
    FreeList& list = free_frames(size_class);
    if (FreeFrame* frame = list.first) {
        list.first = frame->next;
        --list.count;
        return frame;
    }
    return ::operator new(size_class* kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t size_class = frame_class(size);
    if (size_class >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    FreeList& list = free_frames(size_class);
    list.first = new (frame) FreeFrame{list.first};
    ++list.count;
}

void Routine::promise_type::unhandled_exception() noexcept {
    log("a routine threw; the game stops here");
    std::terminate();
}

void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().scheduler->suspend_for(handle.promise().task, seconds);
}

void WaitFrame::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().scheduler->suspend_for_frame(handle.promise().task);
}

Scheduler::Scheduler() {
    spare_.reserve(kSpareBuckets);
    keep_frames_ready();
}

Scheduler::~Scheduler() { clear(); }

std::uint32_t Scheduler::allocate(Component* owner) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tasks_.size());
        tasks_.emplace_back();
        calls_.emplace_back();
    }
    Task& task = tasks_[index];
    task.in_use = true;
    task.running = task.cancelled = task.resumed_for_deadline = false;
    task.owner = owner;
    task.order = next_order_++;
    task.prev = kNone;
    task.next = kNone;
    if (owner) {
        task.next = owner->first_task_;
        if (task.next != kNone) tasks_[task.next].prev = index;
        owner->first_task_ = index;
    }
    ++live_tasks_;
    return index;
}

void Scheduler::release(std::uint32_t index) {
    Task& task = tasks_[index];
    if (task.owner) {
        if (task.prev != kNone)
            tasks_[task.prev].next = task.next;
        else
            task.owner->first_task_ = task.next;
        if (task.next != kNone) tasks_[task.next].prev = task.prev;
    }
    if (task.routine) task.routine.destroy();
    task.routine = {};
    if (calls_[index]) calls_[index] = nullptr;
    task.owner = nullptr;
    task.in_use = false;
    ++task.generation;
    free_.push_back(index);
    --live_tasks_;
}

void Scheduler::cancel(std::uint32_t index) {
    Task& task = tasks_[index];
    if (!task.in_use || task.cancelled) return;
    task.cancelled = true;
    // A routine that stops itself is freed once its resumption returns.
    if (!task.running) release(index);
}

// A task's generation moves on whenever it is released, and a cancelled task is released
// unless it is running, when it cannot be waiting; so a timed entry whose generation matches
// is live without reading the task's flags.
inline bool Scheduler::still_waiting(Waiting entry) const {
    return tasks_[entry.task].generation == entry.generation;
}

bool Scheduler::valid(std::uint32_t index, std::uint32_t generation) const {
    const Task& task = tasks_[index];
    return task.in_use && !task.cancelled && task.generation == generation;
}

void Scheduler::start(Component& owner, Routine routine, double now, std::uint64_t frame) {
    now_ = now;
    frame_ = frame;
    Routine::Handle handle = routine.release();
    if (!handle) return;
    const std::uint32_t index = allocate(&owner);
    tasks_[index].routine = handle;
    handle.promise().scheduler = this;
    handle.promise().task = index;
    resume(index, false);
}

void Scheduler::call_later(Component* owner, double seconds, std::function<void()> call, double now,
                           std::uint64_t frame) {
    now_ = now;
    frame_ = frame;
    const std::uint32_t index = allocate(owner);
    calls_[index] = std::move(call);
    push_timed(index, now + std::max(0.0, seconds), false);
}

// The bucket whose time first reaches the deadline: a truncation, where a bucket number is
// wanted only for the order of buckets. A multiply, not a division: this runs for every wait.
// Rounding may put a deadline a bucket away from the frame it falls due in; the passes tell
// what is due by the buckets' bounds, not by their numbers.
inline std::int64_t Scheduler::bucket_of(double deadline) const {
    double index = (deadline - start_) * per_width_;
    index = index < kFurthestBucket ? index : kFurthestBucket;
    index = index > -kFurthestBucket ? index : -kFurthestBucket;
    return static_cast<std::int64_t>(index) + 1;
}

// Puts a timed wait in its bucket, or past the ring's reach in `far_`.
void Scheduler::insert(std::uint32_t task, double deadline, std::uint64_t order,
                       std::uint32_t generation) {
    std::int64_t index = bucket_of(deadline);
    // One comparison for both rare cases: a bucket already passed, or one past the ring's reach.
    if (static_cast<std::uint64_t>(index - cursor_) >= kBuckets) {
        if (index > cursor_) {
            insert_far({deadline, order, task, generation});
            return;
        }
        index = cursor_;  // a chain catching up joins the bucket being run
    }
    Bucket& bucket = bucket_at(index);
    const auto key = std::bit_cast<std::uint64_t>(deadline);
    if (bucket.entries.empty()) {
        bucket.first = deadline;
        bucket.last = key;
        bucket.last_order = order;
        ++filled_;
    } else if (key > bucket.last || (key == bucket.last && order > bucket.last_order)) {
        bucket.last = key;
        bucket.last_order = order;
    } else {
        bucket.sorted = false;
        bucket.first = std::min(bucket.first, deadline);
    }
    if (bucket.entries.size() == bucket.entries.capacity()) {
        insert_growing(bucket, {task, generation});
        return;
    }
    bucket.entries.push_back({task, generation});
}

// Nearly every timed wait is a chain going on from the deadline just met into a later bucket
// of the ring that already holds earlier waits and has room: that case alone is kept here,
// small enough to be inlined into the awaitable without saving registers, and anything else
// goes to `insert`, which starts over.
inline bool Scheduler::insert_after_others(std::uint32_t task, double deadline, std::uint64_t order,
                                           std::uint32_t generation) {
    const std::int64_t index = bucket_of(deadline);
    if (static_cast<std::uint64_t>(index - cursor_) >= kBuckets) [[unlikely]]
        return false;
    Bucket& bucket = bucket_at(index);
    const auto key = std::bit_cast<std::uint64_t>(deadline);
    const bool later = key > bucket.last || (key == bucket.last && order > bucket.last_order);
    if (bucket.entries.empty() || !later || bucket.entries.size() == bucket.entries.capacity())
        [[unlikely]]
        return false;
    bucket.last = key;
    bucket.last_order = order;
    bucket.entries.push_back({task, generation});
    return true;
}

void Scheduler::insert_growing(Bucket& bucket, Waiting entry) {
    if (bucket.entries.capacity() == 0 && !spare_.empty()) {
        bucket.entries = std::move(spare_.back());
        spare_.pop_back();
    }
    bucket.entries.push_back(entry);
}

void Scheduler::insert_far(const Held& entry) {
    far_.push_back(entry);
    std::push_heap(far_.begin(), far_.end(), held_later);
}

void Scheduler::push_timed(std::uint32_t index, double deadline, bool due_this_pass) {
    Task& task = tasks_[index];
    ++task.generation;
    task.deadline = deadline;
    if (!due_this_pass && deadline <= now_ + kEpsilon) {
        // Due already, but never in the frame it began in.
        soon_.push_back({{deadline, task.order, index, task.generation}, frame_ + 1});
        return;
    }
    insert(index, deadline, task.order, task.generation);
}

inline void Scheduler::suspend_for(std::uint32_t index, double seconds) {
    Task& task = tasks_[index];
    if (task.resumed_for_deadline && !task.cancelled && seconds > kShortest) [[likely]] {
        // Continue the chain from the deadline just met; it may still be due within this pass.
        const double deadline = task.deadline + seconds;
        ++task.generation;
        task.deadline = deadline;
        if (insert_after_others(index, deadline, task.order, task.generation)) [[likely]]
            return;
        insert(index, deadline, task.order, task.generation);
        return;
    }
    suspend_for_other(index, seconds);
}

void Scheduler::suspend_for_other(std::uint32_t index, double seconds) {
    if (tasks_[index].cancelled) return;
    if (seconds > kShortest) {
        push_timed(index, now_ + seconds, false);
    } else {
        suspend_for_frame(index);
    }
}

void Scheduler::suspend_for_frame(std::uint32_t index) {
    Task& task = tasks_[index];
    if (task.cancelled) return;
    ++task.generation;
    next_frame_.push_back({index, task.generation, frame_ + 1});
}

void Scheduler::resume(std::uint32_t index, bool for_deadline) {
    {
        Task& task = tasks_[index];
        task.running = true;
        task.resumed_for_deadline = for_deadline;
    }
    // The task vector may grow while the routine runs; re-read after resuming.
    Routine::Handle handle = tasks_[index].routine;
    handle.resume();
    Task& task = tasks_[index];
    task.running = false;
    task.resumed_for_deadline = false;
    if (task.cancelled || handle.done()) release(index);
}

void Scheduler::run_due(double now, std::uint64_t frame, double frame_length) {
    now_ = now;
    frame_ = frame;

    // Routines that asked for the next frame in an earlier frame. Those that
    // asked during this frame's starts and frame calls stay queued, ahead of
    // any that ask again below.
    this_frame_.swap(next_frame_);
    next_frame_.clear();
    for (const Queued& entry : this_frame_) {
        if (entry.ready_frame > frame) next_frame_.push_back(entry);
    }
    for (const Queued& entry : this_frame_) {
        if (entry.ready_frame <= frame && valid(entry.task, entry.generation)) {
            resume(entry.task, false);
        }
    }
    this_frame_.clear();

    follow_frame_length(now, frame_length);
    const double due_by = now + kEpsilon;
    // Waits that were due when they began come before anything in the calendar: whatever it
    // holds was not due at the time they began.
    if (!soon_.empty()) [[unlikely]]
        run_soon(frame);
    if (filled_ > 0 || !far_.empty()) {
        run_timed(due_by);
    } else {
        cursor_ = std::max(cursor_, bucket_of(due_by));
    }
}

void Scheduler::run_soon(std::uint64_t frame) {
    soon_now_.swap(soon_);
    soon_.clear();
    for (const Soon& soon : soon_now_) {
        if (soon.ready_frame > frame) soon_.push_back(soon);
    }
    std::erase_if(soon_now_, [frame](const Soon& soon) { return soon.ready_frame > frame; });
    std::sort(soon_now_.begin(), soon_now_.end(),
              [](const Soon& a, const Soon& b) { return held_later(b.entry, a.entry); });
    for (const Soon& soon : soon_now_) {
        if (valid(soon.entry.task, soon.entry.generation)) run_timed_entry(soon.entry.task);
    }
    soon_now_.clear();
}

// A frame of another length than the calendar's buckets still finds its waits (the buckets'
// bounds tell which are due), only with a deadline compared per entry in the buckets it cuts
// through. Once the new length holds for a second frame, the calendar follows it. A paused
// frame says nothing about the length of the next ones.
void Scheduler::follow_frame_length(double now, double frame_length) {
    if (!(frame_length > 0)) return;
    const bool repeated = frame_length == last_frame_length_;
    const bool near_last = std::abs(frame_length - last_frame_length_) <= frame_length * (1.0 / 64);
    const bool off_plan = std::abs(frame_length - width_) > width_ * (1.0 / 64);
    last_frame_length_ = frame_length;
    if (frame_length != width_ && (repeated || (near_last && off_plan))) {
        replan(now, frame_length);
    }
}

// Lays the calendar out again with buckets `frame_length` wide, the first one due at `now`.
void Scheduler::replan(double now, double frame_length) {
    gathered_.clear();
    for (Bucket& bucket : buckets_) {
        for (std::size_t i = bucket.head; i < bucket.entries.size(); ++i) {
            const Waiting entry = bucket.entries[i];
            if (!valid(entry.task, entry.generation)) continue;
            const Task& task = tasks_[entry.task];
            gathered_.push_back({task.deadline, task.order, entry.task, entry.generation});
        }
        if (!bucket.entries.empty()) reset(bucket);
    }
    for (const Held& entry : far_) {
        if (valid(entry.task, entry.generation)) gathered_.push_back(entry);
    }
    far_.clear();
    filled_ = 0;
    std::sort(gathered_.begin(), gathered_.end(),
              [](const Held& a, const Held& b) { return held_later(b, a); });
    origin_ = now;
    start_ = now + kEpsilon;
    width_ = frame_length;
    per_width_ = 1 / frame_length;
    cursor_ = 0;
    for (const Held& entry : gathered_)
        insert(entry.task, entry.deadline, entry.order, entry.generation);
    gathered_.clear();
}

// Moves the far deadlines the ring now reaches into their buckets.
void Scheduler::bring_near() {
    while (!far_.empty() &&
           bucket_of(far_.front().deadline) - cursor_ < static_cast<std::int64_t>(kBuckets)) {
        std::pop_heap(far_.begin(), far_.end(), held_later);
        const Held entry = far_.back();
        far_.pop_back();
        if (valid(entry.task, entry.generation)) {
            insert(entry.task, entry.deadline, entry.order, entry.generation);
        }
    }
}

void Scheduler::run_timed(double due_by) {
    // Every due deadline is in this bucket or before it, whatever the rounding.
    const std::int64_t last = bucket_of(due_by);
    while (cursor_ <= last) {
        if (!far_.empty()) {
            // Only far deadlines wait: skip the empty buckets before them.
            if (filled_ == 0) {
                cursor_ = std::max(cursor_, std::min(last, bucket_of(far_.front().deadline)));
            }
            bring_near();
        }
        if (filled_ == 0) break;
        Bucket& bucket = bucket_at(cursor_);
        if (!bucket.entries.empty()) {
            // Later buckets hold later deadlines only.
            if (bucket.first > due_by) break;
            if (!run_bucket(bucket, due_by)) break;
        }
        ++cursor_;
    }
    if (filled_ == 0 && far_.empty()) cursor_ = std::max(cursor_, last);
}

// Runs the bucket's due entries in deadline and start order; true when it has emptied.
bool Scheduler::run_bucket(Bucket& bucket, double due_by) {
    // A routine resumed here may add to this very bucket (the vector can grow and move), so it
    // is re-read by index.
    for (;;) {
        if (!bucket.sorted) [[unlikely]]
            sort_rest(bucket);
        const std::size_t end = bucket.entries.size();
        if (bucket.head == end) {
            reset(bucket);
            return true;
        }
        if (std::bit_cast<double>(bucket.last) <= due_by) [[likely]] {
            // All of it is due: run it like the next-frame queue, until a resume adds to it
            // (which moves its end, and its storage if it grows).
            const Waiting* const entries = bucket.entries.data();
            const Waiting* const stop = entries + end;
            std::size_t i = bucket.head;
            while (i < end) {
                const Waiting entry = entries[i++];
                if (still_waiting(entry)) run_timed_entry(entry.task);
                if (std::to_address(bucket.entries.end()) != stop) [[unlikely]]
                    break;
            }
            bucket.head = static_cast<std::uint32_t>(i);
            continue;
        }
        // Only its earlier part is due: the frame is shorter than the bucket.
        const Waiting entry = bucket.entries[bucket.head];
        if (valid(entry.task, entry.generation)) {
            const double deadline = tasks_[entry.task].deadline;
            if (deadline > due_by) {
                bucket.first = deadline;
                return false;
            }
            ++bucket.head;
            run_timed_entry(entry.task);
        } else {
            ++bucket.head;
        }
    }
}

// Stale entries sort by whatever their task holds now; only the live ones' order matters.
void Scheduler::sort_rest(Bucket& bucket) {
    std::sort(bucket.entries.begin() + bucket.head, bucket.entries.end(),
              [this](const Waiting& a, const Waiting& b) {
                  const Task& x = tasks_[a.task];
                  const Task& y = tasks_[b.task];
                  return x.deadline != y.deadline ? x.deadline < y.deadline : x.order < y.order;
              });
    bucket.sorted = true;
}

void Scheduler::reset(Bucket& bucket) {
    if (!bucket.entries.empty()) --filled_;
    bucket.entries.clear();
    if (bucket.entries.capacity() > 0 && spare_.size() < kSpareBuckets) {
        spare_.push_back(std::move(bucket.entries));
    }
    bucket.entries = {};
    bucket.head = 0;
    bucket.sorted = true;
}

inline void Scheduler::run_timed_entry(std::uint32_t index) {
    if (tasks_[index].routine) [[likely]] {
        resume(index, true);
        return;
    }
    auto call = std::move(calls_[index]);
    release(index);
    call();
}

void Scheduler::stop_routines(Component& owner) {
    std::uint32_t index = owner.first_task_;
    while (index != kNone) {
        const std::uint32_t next = tasks_[index].next;
        if (tasks_[index].routine) cancel(index);
        index = next;
    }
}

void Scheduler::stop_all(Component& owner) {
    std::uint32_t index = owner.first_task_;
    while (index != kNone) {
        const std::uint32_t next = tasks_[index].next;
        cancel(index);
        index = next;
    }
}

void Scheduler::clear() {
    for (std::uint32_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].in_use) cancel(i);
    }
    for (Bucket& bucket : buckets_) {
        if (!bucket.entries.empty()) reset(bucket);
    }
    filled_ = 0;
    far_.clear();
    next_frame_.clear();
    soon_.clear();
    keep_frames_ready();
}

}  // namespace host
