#pragma once
// Delayed calls and timed routines of behaviours. Internal to the engine core: behaviours use
// Behaviour::invoke / startRoutine, and the engine runs the due work at its place in the frame.

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Behaviour;
class Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `operation` on `owner` at game time `due`, then every `interval` seconds if > 0.
    void invoke(Behaviour& owner, std::string operation, double due, double interval);
    /// Cancels the owner's delayed calls of that name (all of them when the name is empty).
    void cancel(const Behaviour& owner, std::string_view operation);
    bool isInvoking(const Behaviour& owner, std::string_view operation) const;

    RoutineId start(Behaviour& owner, Routine routine);
    /// Stops one routine of the owner, or all of them when `id` is empty.
    void stop(const Behaviour& owner, RoutineId id);
    /// Called by a routine's wait: parks it until the condition holds.
    void suspend(std::coroutine_handle<> handle, WaitCondition condition);

    /// Resumes routines waiting for a fixed step (after the step's contacts).
    void runFixedStep();
    /// Runs due delayed calls, then routines whose wait is over (after update).
    void runFrame();
    /// Drops every call and routine of a behaviour that is going away.
    void forget(const Behaviour& owner);

    std::size_t pendingCallCount() const { return calls_.size(); }
    std::size_t routineCount() const { return routines_.size(); }

private:
    struct Call {
        const Behaviour* owner;
        Ref<Behaviour> ref;
        std::string operation;
        double due;
        double interval;
        std::uint64_t seq;
    };
    struct Running {
        std::uint64_t id;
        const Behaviour* owner;
        Routine::Handle handle;
        bool stopRequested = false;
    };
    struct Waiting {
        std::uint64_t routine;
        std::coroutine_handle<> handle;
        WaitCondition::Kind kind;
        double due;
        std::uint64_t frame;
        std::uint64_t seq;
    };

    void resume(std::uint64_t routine, std::coroutine_handle<> handle);
    /// Frees a routine that has finished or was asked to stop, unless it is on the stack.
    void settle(std::uint64_t routine);
    bool onStack(std::uint64_t routine) const;
    void resumeReady(bool fixedStep);

    const Time& time_;
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    std::vector<Waiting> waiting_;
    std::vector<std::uint64_t> stack_;  // routines currently executing, innermost last
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextRoutine_ = 1;
};

}  // namespace engine
