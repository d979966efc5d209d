/*
 * Awaiting a routine records the awaiter as its continuation and jumps straight into it; a timed
 * wait is parked with the scheduler.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    return handle_;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    owner_.engine().scheduler().suspend(h, condition_);
}

}  // namespace engine
