#include "host/core/scheduler.h"

#include <algorithm>
#include <bit>
#include <exception>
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

// A multiply, not a division: this runs for every wait.
std::int64_t bucket_of(double seconds) {
    return static_cast<std::int64_t>(seconds * Scheduler::kBucketsPerSecond);
}

std::uint64_t key_of(double deadline) {
    return std::bit_cast<std::uint64_t>(deadline < 0 ? 0.0 : deadline);
}

}  // namespace

double Scheduler::Timed::deadline() const { return std::bit_cast<double>(key); }

// Order of due entries: the earliest deadline first, then the earliest started. Deadlines are
// never negative, so their bit patterns order like the values.
bool Scheduler::later(const Timed& a, const Timed& b) const {
    if (a.key != b.key) return a.key > b.key;
    return tasks_[a.task].order > tasks_[b.task].order;
}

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

Scheduler::Scheduler() { keep_frames_ready(); }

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
    push_timed(index, now + std::max(0.0, seconds), frame + 1);
}

// Every timed wait passes here, so the common case (a bucket within the ring's reach that has
// room) stays small enough to be inlined into the wait; the rest is out of line.
inline void Scheduler::insert(const Timed& entry) {
    ++timed_count_;
    const auto bucket = std::max<std::int64_t>(cursor_, bucket_of(entry.deadline()));
    if (bucket - cursor_ >= static_cast<std::int64_t>(kBuckets)) [[unlikely]] {
        insert_far(entry);
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(bucket) & (kBuckets - 1);
    auto& list = buckets_[slot];
    if (list.size() == list.capacity()) [[unlikely]] {
        insert_growing(list, slot, entry);
        return;
    }
    if (!list.empty() && later(list.back(), entry)) bucket_sorted_[slot] = 0;
    list.push_back(entry);
}

void Scheduler::insert_far(const Timed& entry) {
    far_.push_back(entry);
    std::push_heap(far_.begin(), far_.end(), by_later());
}

void Scheduler::insert_growing(std::vector<Timed>& list, std::size_t slot, const Timed& entry) {
    if (list.empty() && list.capacity() == 0 && !spare_.empty()) {
        list = std::move(spare_.back());
        spare_.pop_back();
    }
    if (!list.empty() && later(list.back(), entry)) bucket_sorted_[slot] = 0;
    list.push_back(entry);
}

void Scheduler::push_timed(std::uint32_t index, double deadline, std::uint64_t ready_frame) {
    Task& task = tasks_[index];
    ++task.generation;
    task.deadline = deadline;
    task.ready_frame = ready_frame;
    insert({key_of(deadline), index, task.generation});
}

void Scheduler::suspend_for(std::uint32_t index, double seconds) {
    Task& task = tasks_[index];
    if (task.cancelled) return;
    if (task.resumed_for_deadline && seconds > kShortest) {
        // Continue the chain from the deadline just met; it may still be due
        // within this pass.
        push_timed(index, task.deadline + seconds, frame_);
    } else if (seconds > kShortest) {
        push_timed(index, now_ + seconds, frame_ + 1);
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

void Scheduler::run_due(double now, std::uint64_t frame) {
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

    if (timed_count_ > 0) {
        const auto last = bucket_of(now + kEpsilon);
        for (; cursor_ <= last; ++cursor_) {
            if (timed_count_ == far_.size() && !far_.empty()) {
                // Only far deadlines wait: skip the empty buckets before them.
                const auto first_far = bucket_of(far_.front().deadline());
                cursor_ = std::max(cursor_, std::min(last, first_far));
            }
            // Bring far deadlines that the ring now reaches into their buckets.
            while (!far_.empty() && bucket_of(far_.front().deadline()) - cursor_ <
                                        static_cast<std::int64_t>(kBuckets)) {
                std::pop_heap(far_.begin(), far_.end(), by_later());
                const Timed entry = far_.back();
                far_.pop_back();
                --timed_count_;
                insert(entry);
            }
            const std::size_t slot = static_cast<std::size_t>(cursor_) & (kBuckets - 1);
            if (!buckets_[slot].empty()) run_bucket(buckets_[slot], now, frame);
            if (cursor_ == last) break;  // the current bucket may still hold later deadlines
            if (timed_count_ == 0) {
                cursor_ = last;
                break;
            }
        }
    } else {
        cursor_ = std::max(cursor_, bucket_of(now));
    }
    for (const Timed& entry : not_yet_) insert(entry);
    not_yet_.clear();
}

void Scheduler::run_bucket(std::vector<Timed>& bucket, double now, std::uint64_t frame) {
    const std::size_t slot = static_cast<std::size_t>(cursor_) & (kBuckets - 1);
    std::size_t i = 0;
    // Runs in deadline order; a routine resumed here may add to this very
    // bucket (the vector can grow and move), so it is re-read by index.
    const double due_by = now + kEpsilon;
    while (i < bucket.size()) {
        if (!bucket_sorted_[slot]) [[unlikely]] {
            std::sort(bucket.begin() + static_cast<std::ptrdiff_t>(i), bucket.end(),
                      [this](const Timed& a, const Timed& b) { return later(b, a); });
            bucket_sorted_[slot] = 1;
        }
        const Timed entry = bucket[i];
        if (entry.deadline() > due_by) break;
        ++i;
        --timed_count_;
        if (!valid(entry.task, entry.generation)) continue;
        if (tasks_[entry.task].ready_frame > frame) [[unlikely]] {
            not_yet_.push_back(entry);
            continue;
        }
        if (tasks_[entry.task].routine) [[likely]] {
            resume(entry.task, true);
        } else {
            auto call = std::move(calls_[entry.task]);
            release(entry.task);
            call();
        }
    }
    bucket.erase(bucket.begin(), bucket.begin() + static_cast<std::ptrdiff_t>(i));
    if (bucket.empty()) {
        bucket_sorted_[slot] = 1;
        if (bucket.capacity() > 0 && spare_.size() < 4) spare_.push_back(std::move(bucket));
        bucket = {};
    }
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
    for (auto& bucket : buckets_) bucket.clear();
    bucket_sorted_.assign(kBuckets, 1);
    far_.clear();
    timed_count_ = 0;
    next_frame_.clear();
    not_yet_.clear();
    keep_frames_ready();
}

}  // namespace host
