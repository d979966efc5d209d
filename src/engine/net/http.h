#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

/// Bounds of one GET. Times are wall-clock seconds: a network does not wait for game time.
struct HttpLimits {
    /// Until the connection (TLS included) is up.
    float connectSeconds = 3;
    /// The whole transfer, redirects included.
    float totalSeconds = 5;
    /// Longest body accepted, in bytes; a longer one fails the request.
    std::size_t maxBodyBytes = 1 << 20;
    /// Redirects followed before the request fails.
    int maxRedirects = 3;

    /// A small text document (a catalogue): 1 MiB in 5 s.
    static HttpLimits text() { return {}; }
    /// A picture: 4 MiB in 4 s.
    static HttpLimits image() { return {3, 4, 4u << 20, 3}; }
};

struct NetSettings {
    /// Whether the main thread waits, before each frame, for the requests in flight to finish.
    /// Headless runs wait, so a result reaches the game on the same frame every run; a windowed
    /// run takes each result on the first frame after it arrives.
    bool waitForResults = false;
    /// Bounds of getText and getImage.
    HttpLimits text = HttpLimits::text();
    HttpLimits image = HttpLimits::image();
};

/// How a request ended.
enum class HttpOutcome {
    Pending,       ///< not handed to the main thread yet
    Ok,            ///< a 2xx status and a body within bounds
    NetworkError,  ///< refused address, no connection, timeout, body over the cap, too many redirects
    HttpError,     ///< the server answered with a status outside 2xx
};

/// One GET, owned by whoever asked for it. Its result changes only on the main thread, in the
/// engine's input hook, so game code reads it without locks. Dropping the handle early cancels
/// the transfer.
class HttpRequest {
public:
    const std::string& address() const { return address_; }
    bool done() const { return outcome_ != HttpOutcome::Pending; }
    HttpOutcome outcome() const { return outcome_; }
    bool failed() const {
        return outcome_ == HttpOutcome::NetworkError || outcome_ == HttpOutcome::HttpError;
    }
    /// The HTTP status (0 when no answer came).
    long status() const { return status_; }
    /// The response body as bytes (text or an encoded picture).
    const std::string& body() const { return body_; }
    /// What went wrong, for a log line ("" when nothing did).
    const std::string& error() const { return error_; }

private:
    friend class Http;
    friend class HttpTransfers;
    HttpOutcome outcome_ = HttpOutcome::Pending;
    long status_ = 0;
    std::string address_;
    std::string body_;
    std::string error_;
};

class HttpTransfers;

/// HTTP and HTTPS GET over libcurl on a thread of its own, one transfer at a time. Only http and
/// https addresses are fetched (redirects included), and https certificates are always verified
/// against the system's authorities: there is no switch to turn that off.
class Http : public Subsystem {
public:
    explicit Http(NetSettings settings = {});
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts a GET of `address`; the handle reports the result on a later frame.
    std::shared_ptr<const HttpRequest> get(std::string_view address, HttpLimits limits);
    /// A GET of a text document, bounded by the settings' `text` limits.
    std::shared_ptr<const HttpRequest> getText(std::string_view address) {
        return get(address, settings_.text);
    }
    /// A GET of a picture, bounded by the settings' `image` limits.
    std::shared_ptr<const HttpRequest> getImage(std::string_view address) {
        return get(address, settings_.image);
    }
    /// The settings; changes apply to later requests.
    NetSettings& settings() { return settings_; }
    /// Requests not handed over yet.
    std::size_t pending() const;

    /// Hands finished results to their requests (waits for them first when the settings say so).
    void input() override;

    /// True for an address with the scheme http or https (any case) and something after "//".
    static bool fetchable(std::string_view address);

private:
    NetSettings settings_;
    std::unique_ptr<HttpTransfers> transfers_;
    std::vector<std::shared_ptr<HttpRequest>> failedEarly_;  // refused before any transfer
};

}  // namespace engine
