#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence is a
// function returning Task that co_awaits the waits below; it stops when its
// owner is destroyed or deactivated, or when stopped.
//
//   eng::Task Door::openAndClose() {
//       co_await eng::WaitSeconds(2);
//       close();
//   }
//
// g++ 12 destroys a lambda temporary inside a co_await expression twice. A
// condition whose lambda captures anything with a destructor (a shared_ptr,
// a string, a std::function) must be named first:
//   auto arrived = eng::WaitUntil([path] { return done(path); });
//   co_await arrived;
// Lambdas capturing only pointers and numbers may stay inline.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

struct SequenceState;
using SequenceId = uint64_t;

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    struct promise_type {
        SequenceState* seq = nullptr;
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Sequence frames come from lists of freed frames by size: a sequence
        // started every shot allocates nothing once its size has been seen.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    ~Task();

    // Awaiting a task from another runs it to its end as one step.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return bool(h_); }

private:
    Handle h_;
};

enum class WaitKind { None, ScaledTime, RealTime, Frames, FixedStep, Condition };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double amount = 0;
    std::function<bool()> condition;
};

// Internal: records what the sequence waits for; used by the awaitables.
void suspendSequence(Task::Handle h, WaitRequest request);

struct BasicWait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { suspendSequence(h, std::move(request)); }
    void await_resume() const noexcept {}
};

// Scaled game seconds (stops while the time scale is 0).
struct WaitSeconds : BasicWait {
    explicit WaitSeconds(float s) : BasicWait{{WaitKind::ScaledTime, s, {}}} {}
};
// Real seconds, unaffected by the time scale.
struct WaitRealSeconds : BasicWait {
    explicit WaitRealSeconds(float s) : BasicWait{{WaitKind::RealTime, s, {}}} {}
};
// The next frame.
struct NextFrame : BasicWait {
    NextFrame() : BasicWait{{WaitKind::Frames, 1, {}}} {}
};
struct WaitFrames : BasicWait {
    explicit WaitFrames(int n) : BasicWait{{WaitKind::Frames, double(n < 1 ? 1 : n), {}}} {}
};
// The next physics step.
struct WaitFixedStep : BasicWait {
    WaitFixedStep() : BasicWait{{WaitKind::FixedStep, 1, {}}} {}
};
// Checked once a frame, from the next frame on.
struct WaitUntil : BasicWait {
    explicit WaitUntil(std::function<bool()> c) : BasicWait{{WaitKind::Condition, 0, std::move(c)}} {}
};
struct WaitWhile : BasicWait {
    explicit WaitWhile(std::function<bool()> c)
        : BasicWait{{WaitKind::Condition, 0, [c = std::move(c)] { return !c(); }}} {}
};

}  // namespace eng
