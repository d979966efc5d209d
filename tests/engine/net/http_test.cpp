// The HTTP client against a server on loopback: when results reach the main thread, and what is
// refused before any connection. The catalogue cases of the start scene cover the failure kinds.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/net.h"
#include "loopback_http_server.h"

namespace {

using engine::Http;
using engine::HttpOutcome;

// The result is handed over inside input(), never between calls: the request is still pending
// right after getText(), and one input() completes it because the client is told to wait.
TEST(Http, AWaitingClientHandsTheResultOverAtTheNextInput) {
    fixtures::LoopbackHttpServer server;
    server.serve("/a.txt", {200, "hello"});
    Http http({.waitForResults = true});
    auto request = http.getText(server.url("/a.txt"));
    EXPECT_FALSE(request->done()) << "nothing changes off the main thread";
    EXPECT_EQ(http.pending(), 1u);
    http.input();
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->outcome(), HttpOutcome::Ok);
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->body(), "hello");
    EXPECT_EQ(http.pending(), 0u);
}

TEST(Http, AClientThatDoesNotWaitTakesTheResultOnALaterInput) {
    fixtures::LoopbackHttpServer server;
    server.serve("/a.txt", {200, "hello"});
    Http http;
    auto request = http.getText(server.url("/a.txt"));
    int inputs = 0;
    // The bound keeps a lost result from hanging the run: after 500 rounds of at least 2 ms, about
    // a second, the loop gives up and the body check below fails.
    while (!request->done() && inputs < 500) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        http.input();
        ++inputs;
    }
    EXPECT_EQ(request->body(), "hello");
}

TEST(Http, OnlyHttpAndHttpsAreFetched) {
    Http http({.waitForResults = true});
    // The list also holds a path without a scheme, a scheme without a host and an empty address.
    // Each still yields a request, which fails with an error text after input().
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                                "/etc/passwd", "http://", "", "javascript:alert(1)"}) {
        EXPECT_FALSE(Http::fetchable(address)) << address;
        auto request = http.getText(address);
        http.input();
        EXPECT_EQ(request->outcome(), HttpOutcome::NetworkError) << address;
        EXPECT_NE(request->error().find("only http and https"), std::string::npos) << address;
    }
    EXPECT_TRUE(Http::fetchable("HTTPS://files.example.com/Apps.xml"));
}

TEST(Http, ARedirectToAnotherSchemeIsNotFollowed) {
    fixtures::LoopbackHttpServer server;
    server.serve("/Apps.xml", {.status = 302, .location = "file:///etc/passwd"});
    Http http({.waitForResults = true});
    auto request = http.getText(server.url("/Apps.xml"));
    http.input();
    // The request has to fail as a whole; ending with an empty body but no failure would not do.
    EXPECT_TRUE(request->failed());
    EXPECT_EQ(request->body(), "");
}

TEST(Http, ADroppedRequestIsCancelledAndTheClientStopsPromptly) {
    fixtures::LoopbackHttpServer server;
    server.serve("/slow", {.silent = true});
    auto started = std::chrono::steady_clock::now();
    {
        // The inner block makes the client's destructor run before the clock is read, so the limit
        // covers both input() and the shutdown. The client waits for results, so without the
        // cancelling input() would sit on the silent server.
        Http http({.waitForResults = true});
        http.getText(server.url("/slow"));  // dropped at once
        http.input();
    }
    // The transfer would take its whole 5 s bound; abandoned, it stops at the next progress check.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

}  // namespace
