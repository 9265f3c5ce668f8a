/*
 * Runs components' routines (coroutines) and delayed calls on the game's clock. A started routine
 * takes a slot in tasks_ and runs at once to its first wait, which calls back here to queue the
 * slot for the next frame or on a heap of deadlines. Once per pass run_due resumes the frame
 * waits, then whatever deadline is due. Queue entries carry the slot's generation, so stopping a
 * task leaves its entries behind to be skipped as stale. Tasks with an owner are also linked in a
 * list from that component, which the stop methods walk.
 */
#include "host/scheduler.h"

#include <algorithm>
#include <bit>
#include <exception>

#include "host/component.h"
#include "host/log.h"

namespace host {
namespace {

// Waits shorter than this resume next frame; keeps chained zero waits from
// looping inside one frame.
constexpr double kShortest = 1e-6;
// Tolerance of deadline comparisons against accumulated frame times.
constexpr double kEpsilon = 1e-7;

// Heap order: the earliest deadline on top, then the earliest started.
// Deadlines are never negative, so their bit patterns order like the values;
// comparing integers without branches keeps the heap walk free of
// mispredictions when many routines share a deadline.
constexpr auto later = [](const auto& a, const auto& b) {
    return (a.key > b.key) | ((a.key == b.key) & (a.order > b.order));
};

// Clamps below zero because a negative double has its top bit set and, read as an unsigned
// integer, would sort after the positive ones.
std::uint64_t key_of(double deadline) { return std::bit_cast<std::uint64_t>(deadline < 0 ? 0.0 : deadline); }

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    log("a routine threw; the game stops here");
    std::terminate();
}

// Relies on the scheduler and task index that start stores in the promise before the first
// resumption.
void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().scheduler->suspend_for(handle.promise().task, seconds);
}

void WaitFrame::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().scheduler->suspend_for_frame(handle.promise().task);
}

Scheduler::~Scheduler() { clear(); }

// Takes a freed slot if there is one. The slot keeps the generation that release advanced, so old
// queue entries cannot match its new task. The task goes to the head of its owner's list; without
// an owner it is in no list.
std::uint32_t Scheduler::allocate(Component* owner) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tasks_.size());
        tasks_.emplace_back();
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
        if (task.prev != kNone) tasks_[task.prev].next = task.next;
        else task.owner->first_task_ = task.next;
        if (task.next != kNone) tasks_[task.next].prev = task.prev;
    }
    if (task.routine) task.routine.destroy();
    task.routine = {};
    task.call = nullptr;
    task.owner = nullptr;
    task.in_use = false;
    // Makes every entry still queued for this slot stale.
    ++task.generation;
    // An entry parked by push_timed must go too, or run_due would put a freed task back on the
    // heap.
    if (index == resuming_top_) has_next_top_ = false;
    free_.push_back(index);
    --live_tasks_;
}

// Does nothing for a free or already cancelled slot. A running routine is only marked, since
// destroying a coroutine while it executes is undefined; resume frees it afterwards.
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

// Takes over the coroutine from the Routine object and runs it before returning. The clock is
// stored first because the routine's first wait counts from it.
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

void Scheduler::call_later(Component* owner, double seconds, std::function<void()> call,
                           double now, std::uint64_t frame) {
    now_ = now;
    frame_ = frame;
    const std::uint32_t index = allocate(owner);
    tasks_[index].call = std::move(call);
    // Ready from frame + 1, so even a delay of zero, or a negative one, does not run in the
    // current frame.
    push_timed(index, now + std::max(0.0, seconds), frame + 1);
}

Scheduler::Timed Scheduler::make_timed(std::uint32_t index, double deadline,
                                       std::uint64_t ready_frame) {
    Task& task = tasks_[index];
    // Each new wait outdates the entries made before it, so at most one entry per task is valid.
    ++task.generation;
    task.deadline = deadline;
    return {key_of(deadline), deadline, task.order, ready_frame, index, task.generation};
}

void Scheduler::push_timed(std::uint32_t index, double deadline, std::uint64_t ready_frame) {
    const Timed entry = make_timed(index, deadline, ready_frame);
    // The task being resumed still has its old entry on the heap, normally at the top. Its new
    // entry is parked so that run_due can overwrite the old one and sift once, instead of a pop
    // and a push.
    if (index == resuming_top_ && !has_next_top_) {
        next_top_ = entry;
        has_next_top_ = true;
        return;
    }
    timed_.push_back(entry);
    std::push_heap(timed_.begin(), timed_.end(), later);
}

// Restores the heap when only its first entry is out of place. The heap must not be empty.
void Scheduler::sift_down_top() {
    const std::size_t n = timed_.size();
    const Timed moving = timed_[0];
    std::size_t i = 0;
    for (;;) {
        std::size_t child = 2 * i + 1;
        if (child >= n) break;
        // The comparison adds 1 when the right child is due earlier, which selects it without a
        // branch.
        if (child + 1 < n) child += later(timed_[child], timed_[child + 1]);
        if (!later(moving, timed_[child])) break;
        timed_[i] = timed_[child];
        i = child;
    }
    timed_[i] = moving;
}

// After a met deadline the next one counts from that deadline, not from the frame's time. With a
// deadline of 1.00 met at 1.02, a wait of 0.5 ends at 1.50 rather than 1.52, so late frames do not
// add up. Other waits count from now_ and are held until the next frame.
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
    next_frame_.push_back({index, task.generation});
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
    // Covers a routine that finished and one cancelled while it ran, whose waits were not queued.
    if (task.cancelled || handle.done()) release(index);
}

void Scheduler::run_due(double now, std::uint64_t frame) {
    now_ = now;
    frame_ = frame;

    // Routines that asked for the next frame before this pass began.
    this_frame_.swap(next_frame_);
    // Waits made while the loop below runs land in this emptied queue and are resumed in the next
    // pass, not this one.
    next_frame_.clear();
    for (const Queued& entry : this_frame_) {
        // A routine resumed earlier in this loop may have stopped this one.
        if (valid(entry.task, entry.generation)) resume(entry.task, false);
    }
    this_frame_.clear();

    auto pop_top = [this] {
        std::pop_heap(timed_.begin(), timed_.end(), later);
        timed_.pop_back();
    };
    while (!timed_.empty() && timed_.front().deadline <= now + kEpsilon) {
        const Timed entry = timed_.front();
        if (!valid(entry.task, entry.generation)) {
            pop_top();
            continue;
        }
        // Due by time but not by frame, such as a zero delay asked for in this same frame. It is
        // set aside, since leaving it on top would block the entries below, and goes back on the
        // heap after the loop.
        if (entry.ready_frame > frame) {
            pop_top();
            not_yet_.push_back(entry);
            continue;
        }
        Task& task = tasks_[entry.task];
        if (!task.routine) {
            pop_top();
            // Moved out and released before it runs: the call may start tasks, which can reuse the
            // slot or grow tasks_ and leave the reference dangling.
            auto call = std::move(task.call);
            release(entry.task);
            call();
            continue;
        }
        resuming_top_ = entry.task;
        resume(entry.task, true);
        resuming_top_ = kNone;
        // The routine may have started others that now sit above it.
        const bool still_top = !timed_.empty() && timed_.front().task == entry.task &&
                               timed_.front().generation == entry.generation;
        if (has_next_top_) {
            has_next_top_ = false;
            if (still_top) {
                timed_.front() = next_top_;
                sift_down_top();
            } else {
                timed_.push_back(next_top_);
                std::push_heap(timed_.begin(), timed_.end(), later);
            }
        } else if (still_top) {
            // The routine ended or now waits for a frame, so its old entry goes. Had another entry
            // risen above it, it would stay and be dropped later as stale.
            pop_top();
        }
    }
    for (const Timed& entry : not_yet_) {
        timed_.push_back(entry);
        std::push_heap(timed_.begin(), timed_.end(), later);
    }
    not_yet_.clear();
}

// Stops only the owner's routines; its delayed calls, which have no coroutine handle, stay
// scheduled.
void Scheduler::stop_routines(Component& owner) {
    std::uint32_t index = owner.first_task_;
    while (index != kNone) {
        // Read before cancel, which may free the slot.
        const std::uint32_t next = tasks_[index].next;
        if (tasks_[index].routine) cancel(index);
        index = next;
    }
}

// Unlike stop_routines, this drops the owner's delayed calls as well.
void Scheduler::stop_all(Component& owner) {
    std::uint32_t index = owner.first_task_;
    while (index != kNone) {
        const std::uint32_t next = tasks_[index].next;
        cancel(index);
        index = next;
    }
}

// A routine that is running now is only marked here and freed when its resumption returns; all
// other tasks are freed at once.
void Scheduler::clear() {
    for (std::uint32_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].in_use) cancel(i);
    }
    timed_.clear();
    next_frame_.clear();
    not_yet_.clear();
}

}  // namespace host
