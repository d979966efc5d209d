/*
 * Shares one job's numbered parts between sleeping helper threads and the calling thread. start
 * publishes the job under the mutex, then helpers and wait draw part numbers from one atomic
 * counter. wait closes the job, and open_ is read there unlocked, so one thread must make these
 * calls.
 */
#include "engine/render/workers.h"

namespace engine {

Workers::Workers(int helpers) {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { serve(); });
}

Workers::~Workers() {
    wait();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

int Workers::take(const std::function<void(int)>& part, int parts) {
    int ran = 0;
    // Each taker overshoots once: with 3 parts and two takers, 0 to 2 run and next_ ends at 5.
    for (int i = next_.fetch_add(1); i < parts; i = next_.fetch_add(1), ++ran) part(i);
    return ran;
}

void Workers::start(int parts, std::function<void(int)> part) {
    wait();
    std::lock_guard lock(mutex_);
    part_ = std::move(part);
    parts_ = parts;
    done_ = 0;
    next_ = 0;
    open_ = true;
    ++job_;
    if (!helpers_.empty()) wake_.notify_all();
}

void Workers::wait() {
    if (!open_) return;
    const int ran = take(part_, parts_);
    std::unique_lock lock(mutex_);
    done_ += ran;
    // A helper that woke late finds nothing left; the caller need not wait for one still asleep.
    finished_.wait(lock, [&] { return done_ == parts_ && inside_ == 0; });
    open_ = false;
    part_ = nullptr;
}

bool Workers::busy() {
    if (!open_) return false;
    std::lock_guard lock(mutex_);
    return done_ != parts_ || inside_ != 0;
}

void Workers::serve() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // seen stops a helper from rejoining a job it has drained while that job is still open.
        wake_.wait(lock, [&] { return stop_ || (open_ && job_ != seen); });
        if (stop_) return;
        seen = job_;
        ++inside_;
        // The reference outlives the unlock because wait clears part_ only after inside_ returns
        // to 0.
        const std::function<void(int)>& part = part_;
        const int parts = parts_;
        lock.unlock();
        const int ran = take(part, parts);
        lock.lock();
        done_ += ran;
        --inside_;
        if (done_ == parts_ && inside_ == 0) finished_.notify_one();
    }
}

}  // namespace engine
