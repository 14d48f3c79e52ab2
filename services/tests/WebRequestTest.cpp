/*
 * Checks which addresses a web request may fetch and how a refused one ends. Allowed gives the
 * verdict and a reason, and Get on a refused address returns a request that is already finished
 * with an error. The address rules are tested with the engine running in window mode, so Init has
 * to come before the checks and Shutdown after them.
 */
#include "services/WebRequest.h"

#include "engine/core/Engine.h"
#include "services/MainThread.h"

#include <gtest/gtest.h>

namespace {

// The host must match as a whole, and user information is refused even when a loopback host
// follows it. An upper-case scheme passes here, although ProfilePicture::AddressAllowed refuses
// it.
TEST(WebRequest, OnlyHttpsAndLoopbackHttpAreFetched) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/CommonData.json", true},
        {"HTTPS://Example.org/", true},
        {"http://127.0.0.1:8080/time.php", true},
        {"http://localhost/", true},
        {"http://[::1]:9/", true},
        {"http://127.0.0.1.evil.org/", false},
        {"http://example.org/", false},
        {"http://evil.org@127.0.0.1/", false},
        {"https://user@example.org/", false},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/", false},
        {"jar:file:///x!/assets/BaseData.txt", false},
        {"https://exa mple.org/", false},
        {"https://example.org/\n", false},
        {"", false},
        {"https:///path", false},
    };
    engine::EngineConfig cfg;
    cfg.headless = false; // a window: the network is real, only the address rules apply
    engine::Engine::Init(cfg);
    for (const auto& c : cases) {
        std::string why;
        // Expectations instead of assertions let the loop go on after a failure, so the Shutdown
        // below is still reached.
        EXPECT_EQ(WebRequest::Allowed(c.url, why), c.allowed) << c.url << ": " << why;
        if (!c.allowed) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
    engine::Engine::Shutdown();
}

// No waiting or RunPending in between: the request must be done when Get returns, and its error
// must name the scheme that is required.
TEST(WebRequest, ARefusedAddressEndsAtOnceWithItsReason) {
    auto r = WebRequest::Get("ftp://127.0.0.1/x", 1.0f);
    ASSERT_TRUE(r->isDone());
    EXPECT_TRUE(r->isError());
    EXPECT_NE(r->error().find("https"), std::string::npos) << r->error();
}

} // namespace
