#pragma once
// Delayed routines: C++20 coroutines owned by a component.
//
//   host::Routine PlayController::Delay() { co_await host::wait(2); ... }
//   start_routine(Delay());
//
// Contract:
// - Starting a routine runs it at once, up to its first wait.
// - `wait(s)` counts s seconds of scaled game time from the moment it is
//   awaited; a zero time scale holds it. When the routine was itself resumed
//   for a deadline, the next wait counts from that deadline, so chains of
//   short waits do not drift with the frame rate.
// - A routine resumes at the first routine pass (after the frame calls) whose
//   game time reaches its deadline, never in the frame it started waiting in
//   unless it is catching up a chain of deadlines.
// - `next_frame()` resumes in the next frame's routine pass.
// - A routine stops for good when its component's object is deactivated or
//   destroyed, when the component is destroyed, or when the scene unloads.
//   Disabling only the component does not stop it.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace host {

class Scheduler;

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t task = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from free lists by size, so a routine started during
        // play (a bite, a delay) reuses the frame of one that has ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time.
inline WaitSeconds wait(double seconds) { return {seconds}; }
// Waits until the next frame.
inline WaitFrame next_frame() { return {}; }

}  // namespace host
