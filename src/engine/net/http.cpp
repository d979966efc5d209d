/*
 * Takes GET requests and settles them later: get checks the address and either queues it with the
 * transfers or keeps a refused request aside. Both kinds stay pending until input runs, which
 * settles the refused ones first and then lets the transfers hand over theirs.
 */
#include "engine/net/http.h"

#include <algorithm>
#include <cctype>

#include "engine/net/http_transfers.h"

namespace engine {

namespace {
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, which a plain char
               // outside ASCII can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
}  // namespace

Http::Http(NetSettings settings) : settings_(settings), transfers_(std::make_unique<HttpTransfers>()) {}

Http::~Http() = default;

bool Http::fetchable(std::string_view address) {
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

std::shared_ptr<const HttpRequest> Http::get(std::string_view address, HttpLimits limits) {
    auto request = std::make_shared<HttpRequest>();
    request->address_ = address;
    if (!fetchable(address)) {
        // Refused here rather than by the library, so no other scheme is ever tried; the result
        // still arrives at the next hand-over, like any other.
        request->error_ = "only http and https addresses are fetched";
        failedEarly_.push_back(request);
        return request;
    }
    transfers_->submit(request, limits);
    return request;
}

std::size_t Http::pending() const {
    return transfers_->pending() + failedEarly_.size();
}

void Http::input() {
    for (auto& request : failedEarly_) request->outcome_ = HttpOutcome::NetworkError;
    failedEarly_.clear();
    transfers_->handOver(settings_.waitForResults);
}

}  // namespace engine
