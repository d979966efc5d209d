#pragma once
// Internal to the network layer: the transfer thread behind Http.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/http.h"

namespace engine {

/// Runs GETs one after another on its own thread and keeps their results until the main thread
/// takes them. It holds requests weakly: a request its owner dropped is cancelled mid-transfer.
class HttpTransfers {
public:
    HttpTransfers();
    ~HttpTransfers();
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    void submit(const std::shared_ptr<HttpRequest>& request, HttpLimits limits);
    /// Writes finished results into their requests (main thread). With `wait`, first blocks until
    /// nothing is queued or in flight, so every request made so far is answered.
    void handOver(bool wait);
    /// Requests queued, in flight or finished but not handed over.
    std::size_t pending() const;

private:
    struct Job {
        std::weak_ptr<HttpRequest> request;
        std::string address;
        HttpLimits limits;
    };
    struct Result {
        std::weak_ptr<HttpRequest> request;
        HttpOutcome outcome = HttpOutcome::NetworkError;
        long status = 0;
        std::string body;
        std::string error;
    };

    void run();
    Result perform(const Job& job) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    bool busy_ = false;
    std::atomic<bool> stopping_{false};  // read by a transfer in flight, to abort it
    std::thread thread_;                 // last: starts once the members above exist
};

}  // namespace engine
