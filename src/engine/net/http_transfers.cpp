/*
 * Runs queued GETs one after another on a worker thread through libcurl. submit adds a job and
 * wakes run, which performs it without the lock and stores a result; handOver later moves the
 * results into their requests on the caller's thread. One mutex guards the jobs, results and busy
 * flag, and the worker does not write to a request itself.
 */
#include "engine/net/http_transfers.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {

namespace {

/// What the transfer callbacks share with the transfer.
struct Transfer {
    const std::weak_ptr<HttpRequest>* request;
    const std::atomic<bool>* stopping;
    std::size_t maxBody;
    std::string body;
    bool tooLarge = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A body without a declared length is bounded here, byte by byte.
    if (t.body.size() + n > t.maxBody) {
        // Returning fewer bytes than given makes libcurl fail with a plain write error; the flag
        // lets perform name the real cause.
        t.tooLarge = true;
        return 0;
    }
    t.body.append(data, n);
    return n;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    // Non-zero aborts: the engine is shutting down, or nobody wants the answer any more.
    return t.stopping->load() || t.request->expired() ? 1 : 0;
}

long milliseconds(float seconds) {
    // At least 1, because libcurl reads 0 as its default connect timeout or as no total limit:
    // 0.0004 seconds would otherwise become 0.
    return std::max(1L, static_cast<long>(seconds * 1000));
}

}  // namespace

HttpTransfers::HttpTransfers() : thread_([this] { run(); }) {
    // Thread-safe since libcurl 7.84; called here so nothing races the first transfer.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpTransfers::~HttpTransfers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so run cannot miss it between testing its condition and going to
        // sleep. A transfer under way sees it through progress, so the join need not wait for the
        // time limit.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void HttpTransfers::submit(const std::shared_ptr<HttpRequest>& request, HttpLimits limits) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({request, request->address(), limits});
    }
    wake_.notify_all();
}

std::size_t HttpTransfers::pending() const {
    std::lock_guard lock(mutex_);
    // The job in hand is in neither list, so the busy flag counts it.
    return jobs_.size() + (busy_ ? 1 : 0) + results_.size();
}

void HttpTransfers::handOver(bool wait) {
    std::vector<Result> results;
    {
        std::unique_lock lock(mutex_);
        if (wait) idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
        results.swap(results_);
    }
    for (Result& r : results) {
        auto request = r.request.lock();
        if (!request) continue;
        request->outcome_ = r.outcome;
        request->status_ = r.status;
        request->body_ = std::move(r.body);
        request->error_ = std::move(r.error);
    }
}

void HttpTransfers::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the lock is released, or a waiting handOver could find no jobs and an idle
        // worker while this one is still running.
        busy_ = true;
        lock.unlock();
        Result result = perform(job);
        lock.lock();
        // Stored under the same lock that clears the flag, so a handOver that waited finds the
        // result there.
        results_.push_back(std::move(result));
        busy_ = false;
        idle_.notify_all();
    }
}

HttpTransfers::Result HttpTransfers::perform(const Job& job) const {
    Result result;
    result.request = job.request;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    Transfer transfer{&job.request, &stopping_, job.limits.maxBodyBytes, {}, false};
    // Zeroed so an empty first character below means libcurl wrote no message.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, job.address.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit the whole game
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // To libcurl -1 means unlimited redirects, so a negative limit is raised to 0.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, job.limits.maxRedirects)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(job.limits.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(job.limits.totalSeconds));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls no progress function by default, and without it a transfer could not be
    // cancelled early.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Ridgeline");

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    result.status = status;
    // Tested before the general failure, since both cases also come with a failing code.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the body is over " + std::to_string(job.limits.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        result.outcome = HttpOutcome::HttpError;
        result.error = "HTTP status " + std::to_string(status);
    } else {
        result.outcome = HttpOutcome::Ok;
        // Only a 2xx answer passes its body on; an error page is dropped with the transfer.
        result.body = std::move(transfer.body);
    }
    return result;
}

}  // namespace engine
