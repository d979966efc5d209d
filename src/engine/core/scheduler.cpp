/*
 * Runs delayed calls and coroutine routines for behaviours. A started routine gets an id and runs
 * at once; each wait parks its handle in waiting_, and runFixedStep or runFrame later moves the
 * ready ones out and resumes them. stack_ names the routines now executing, which tells suspend
 * whose wait it is and keeps settle from destroying a frame that is still running. Calls and waits
 * share one sequence counter, which settles their order.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

Scheduler::~Scheduler() {
    for (Running& r : routines_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::invoke(Behaviour& owner, std::string operation, double due, double interval) {
    calls_.push_back({&owner, Ref<Behaviour>(owner), std::move(operation), due, interval, nextSeq_++});
}

void Scheduler::cancel(const Behaviour& owner, std::string_view operation) {
    std::erase_if(calls_, [&](const Call& c) {
        return c.owner == &owner && (operation.empty() || c.operation == operation);
    });
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == &owner && (operation.empty() || c.operation == operation);
    });
}

RoutineId Scheduler::start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    std::uint64_t id = nextRoutine_++;
    Routine::Handle handle = routine.release();
    // The owner and the list entry must be in place before the first resume, because that run may
    // already wait, stop itself or finish, and settle looks the routine up by id.
    handle.promise().owner = &owner;
    routines_.push_back({id, &owner, handle});
    resume(id, handle);
    // The routine may have finished at once; report an id only for one still running.
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == id; });
    return it == routines_.end() ? RoutineId{} : RoutineId{id};
}

void Scheduler::stop(const Behaviour& owner, RoutineId id) {
    // Ids are collected first because settle erases from routines_, which would break the loop
    // over it.
    std::vector<std::uint64_t> doomed;
    for (Running& r : routines_)
        if (r.owner == &owner && (!id || r.id == id.value)) {
            r.stopRequested = true;
            doomed.push_back(r.id);
        }
    for (std::uint64_t routine : doomed) settle(routine);
}

void Scheduler::forget(const Behaviour& owner) {
    cancel(owner, {});
    stop(owner, {});
}

void Scheduler::suspend(std::coroutine_handle<> handle, WaitCondition condition) {
    if (stack_.empty()) {
        log::error("a routine waited without being started by startRoutine; it will never resume");
        return;
    }
    // The handle may belong to a nested routine awaited by the started one. The wait is filed
    // under the started routine's id, so stopping that also drops the inner wait.
    std::uint64_t routine = stack_.back();
    double due = 0;
    if (condition.kind == WaitCondition::Kind::Seconds) due = time_.preciseTime() + condition.seconds;
    if (condition.kind == WaitCondition::Kind::UnscaledSeconds)
        due = time_.preciseUnscaledTime() + condition.seconds;
    // The current frame number is stored so that a frame wait made in frame 10 is not ready until
    // the count reaches 11.
    waiting_.push_back({routine, handle, condition.kind, due, time_.frameCount(), nextSeq_++});
}

bool Scheduler::onStack(std::uint64_t routine) const {
    return std::find(stack_.begin(), stack_.end(), routine) != stack_.end();
}

void Scheduler::resume(std::uint64_t routine, std::coroutine_handle<> handle) {
    stack_.push_back(routine);
    handle.resume();
    stack_.pop_back();
    settle(routine);
}

void Scheduler::settle(std::uint64_t routine) {
    if (onStack(routine)) return;  // still executing: freed when it returns to the scheduler
    auto it =
        std::find_if(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == routine; });
    if (it == routines_.end()) return;
    if (!it->stopRequested && !it->handle.promise().finished) return;
    // The wait entries go before the frame does, since a parked handle would dangle once it is
    // destroyed. The handle is copied out because erasing the entry invalidates the iterator.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.routine == routine; });
    Routine::Handle handle = it->handle;
    routines_.erase(it);
    handle.destroy();
}

void Scheduler::runFixedStep() {
    resumeReady(true);
}

void Scheduler::runFrame() {
    // Delayed calls first, in due order; each is looked up again since calls may change the list.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const Call& c : calls_)
        if (c.due <= time_.preciseTime()) due.emplace_back(c.due, c.seq);
    // Pairs sort by due time, then by sequence number, so calls due at the same moment run in the
    // order they were made.
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const std::uint64_t seq = entry.second;
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.seq == seq; });
        if (it == calls_.end()) continue;
        Behaviour* owner = it->ref.get();
        std::string operation = it->operation;
        if (!owner) {
            calls_.erase(it);
            continue;
        }
        // The list is updated before the call, which may itself add or cancel entries and
        // invalidate the iterator. A repeat counts from its due time, not from now: due 1.0 with
        // interval 0.5 becomes 1.5 even if the frame is at 1.1. It runs at most once per frame, so
        // a late one catches up over later frames.
        if (it->interval > 0)
            it->due += it->interval;
        else
            calls_.erase(it);
        owner->call(operation);
    }
    resumeReady(false);
}

void Scheduler::resumeReady(bool fixedStep) {
    std::vector<Waiting> ready;
    // Ready waits leave the list before any is resumed, so a routine that waits again is parked
    // for a later pass and cannot loop within this one.
    std::erase_if(waiting_, [&](const Waiting& w) {
        bool go = false;
        switch (w.kind) {
            case WaitCondition::Kind::FixedStep:
                go = fixedStep;
                break;
            case WaitCondition::Kind::Frame:
                go = !fixedStep && w.frame < time_.frameCount();
                break;
            case WaitCondition::Kind::Seconds:
                go = !fixedStep && w.due <= time_.preciseTime();
                break;
            case WaitCondition::Kind::UnscaledSeconds:
                go = !fixedStep && w.due <= time_.preciseUnscaledTime();
                break;
        }
        if (go) ready.push_back(w);
        return go;
    });
    std::sort(ready.begin(), ready.end(), [](const Waiting& a, const Waiting& b) { return a.seq < b.seq; });
    for (const Waiting& w : ready) {
        // An earlier resume may have stopped this routine.
        bool alive = std::any_of(routines_.begin(), routines_.end(),
                                 [&](const Running& r) { return r.id == w.routine && !r.stopRequested; });
        if (alive) resume(w.routine, w.handle);
    }
}

}  // namespace engine
