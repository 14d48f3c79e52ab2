#pragma once
// A web request (HTTP GET) run on a worker thread. The worker hands its result back through
// MainThread, so the request's fields change only on the main thread, during the dispatcher's
// pass. A routine keeps the shared pointer in a local and waits on a plain pointer:
//
//     auto request = WebRequest::Get(url);
//     WebRequest* waiting = request.get();
//     co_await engine::WaitUntil([waiting] { return waiting->isDone(); });
//
// (The compiler in use, GCC 12, destroys the temporaries of a co_await operand twice; a lambda
// that captured the shared pointer would drop the request early.)
//
// Safe by construction: only https, or http to the loopback host; no redirects; TLS peers
// verified; the body capped at `maxBytes`; a time-out measured in the game's real time (the
// runner's simulated clock when headless), after which the request ends with an error and a
// late answer is dropped. In a scripted run (see Network) only loopback hosts are reached.
//
// A headless run steps frames far faster than real time; while a request is in flight its
// checks hold the frame back so that game real time never runs ahead of the wall clock, so a
// time-out means the same there as in a window (and a script's `within` counts it).
#include <atomic>
#include <memory>
#include <string>

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    /// Starts a GET of `url`. A refused address ends at once with an error (isDone is true).
    static std::shared_ptr<WebRequest> Get(std::string url, float timeoutSeconds = 10.0f,
                                           size_t maxBytes = 8u << 20);

    /// True once the request has finished, failed or timed out (main thread; checks the
    /// time-out).
    bool isDone();
    /// Finished with an error: refused, unreachable, timed out, a status other than 2xx, or a
    /// body over the cap.
    bool isError() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }
    /// HTTP status (0 without an answer).
    int status() const { return status_; }
    /// The body (also of an error answer; empty when cut off over the cap).
    const std::string& text() const { return text_; }
    const std::string& url() const { return url_; }
    /// Ends the request now with the error "aborted"; the worker stops soon after.
    void Abort();

    /// Whether `url` may be requested; `why` says why not.
    static bool Allowed(const std::string& url, std::string& why);
    /// Cancels every running request and waits for the workers (end of the program; tests).
    static void StopAll();

    WebRequest() = default;

  private:
    struct Shared {
        std::atomic<bool> cancel{false};
    };
    void Finish(int status, std::string text, std::string error);

    std::string url_;
    float started_ = 0;
    float deadline_ = 0;
    double wallStarted_ = 0;
    bool done_ = false;
    int status_ = 0;
    std::string text_, error_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
