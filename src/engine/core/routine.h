#pragma once
// Timed routines: C++20 coroutines owned by a behaviour. A routine runs on the main thread up to
// its first wait when it is started, and ends when it returns or its behaviour's object goes
// inactive or is destroyed.
//
//   engine::Routine Finish() {
//       co_await wait(1.0f);      // one second of game time
//       co_await nextFrame();
//       co_await nextFixedStep();
//   }
//   startRoutine(Finish());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Behaviour;

/// What a suspended routine waits for.
struct WaitCondition {
    enum class Kind { Seconds, UnscaledSeconds, Frame, FixedStep };
    Kind kind = Kind::Frame;
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        Behaviour* owner = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        bool finished = false;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().finished = true;
                if (auto next = h.promise().continuation) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Behaviour code throws nothing of its own; an escaping exception is a programming error.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().finished; }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

    /// Awaiting a routine runs it inside the awaiting one and resumes when it finishes.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// The awaitable that wait(), nextFrame() and nextFixedStep() return.
class WaitAwaiter {
public:
    WaitAwaiter(Behaviour& owner, WaitCondition condition) : owner_(owner), condition_(condition) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}

private:
    Behaviour& owner_;
    WaitCondition condition_;
};

/// A started routine, for stopping it early.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace engine
