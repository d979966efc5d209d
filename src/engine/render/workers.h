#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

/// A small fixed set of threads that share out the numbered parts of one job with the thread
/// that asks for it, for work that splits into parts that do not touch each other (the rows of a
/// frame). The threads sleep between jobs.
class Workers {
public:
    /// `helpers` threads besides the one that calls run (none: the caller does every part).
    explicit Workers(int helpers);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// The threads a job runs on, the calling one included.
    int threads() const { return static_cast<int>(helpers_.size()) + 1; }
    /// Runs `part(0)` … `part(parts - 1)`, each once, on any of the threads (in no set order);
    /// returns when all have run.
    void run(int parts, std::function<void(int)> part) {
        start(parts, std::move(part));
        wait();
    }
    /// Hands the parts to the helpers and returns at once, so the caller can go on with other
    /// work (after waiting for a job still running).
    void start(int parts, std::function<void(int)> part);
    /// Takes the parts of the started job no helper has taken, and returns when all have run.
    void wait();
    /// True while parts of the started job have not all run: waiting now would hold the caller up.
    bool busy();

private:
    void serve();
    /// Takes parts until none is left; how many it ran.
    int take(const std::function<void(int)>& part, int parts);

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    // The job on offer, guarded by mutex_: a helper joins it only while it is open, and the
    // caller closes it once every part has run and no helper is still inside it.
    std::function<void(int)> part_;
    int parts_ = 0;
    int done_ = 0;
    int inside_ = 0;
    bool open_ = false;
    bool stop_ = false;
    std::uint64_t job_ = 0;
    std::atomic<int> next_{0};
    std::vector<std::thread> helpers_;  // last: they start once the members above exist
};

}  // namespace engine
