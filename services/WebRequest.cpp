/*
 * Fetches web addresses on worker threads and hands each result to the main thread. Get() checks
 * the address, starts a worker and returns a request that the caller polls with isDone(). The
 * worker shares only a cancel flag with the request and holds it weakly, so a dropped request can
 * be destroyed during a transfer. Whichever comes first of answer, time-out and Abort() reaches
 * Finish() and settles the request; later ones are ignored. Workers keeps the threads so that they
 * can be cancelled and joined at shutdown.
 */
#include "services/WebRequest.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "services/MainThread.h"
#include "services/Network.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// cancelOwner keeps alive the object that the raw cancel pointer points into, so StopAll() can set
// the flag even after the request is gone.
struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
    std::shared_ptr<void> cancelOwner;
    std::atomic<bool>* cancel;
};

// Running workers. A function-local static: built on first use (after the dispatcher's lists),
// so it is torn down, joining every worker, before them.
class Workers {
  public:
    Workers() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Workers() {
        // The workers must have ended before libcurl's global state is released.
        StopAll();
        curl_global_cleanup();
    }
    void Add(Worker w) {
        std::lock_guard<std::mutex> lock(m_);
        // Threads that have ended are collected at each new request, so the list does not grow
        // with the number of requests made.
        Reap();
        list_.push_back(std::move(w));
    }
    void StopAll() {
        std::vector<Worker> all;
        {
            std::lock_guard<std::mutex> lock(m_);
            // The list is taken out under the lock and joined outside it, so a slow join does not
            // block Add().
            all.swap(list_);
        }
        // All flags are set before the first join, so the workers wind down together and not one
        // after another.
        for (auto& w : all)
            w.cancel->store(true);
        for (auto& w : all)
            if (w.thread.joinable()) w.thread.join();
    }

  private:
    // The caller must hold m_. The join is short, because a worker sets finished as its last step.
    void Reap() {
        for (auto it = list_.begin(); it != list_.end();) {
            if (it->finished->load()) {
                it->thread.join();
                it = list_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex m_;
    std::vector<Worker> list_;
};

Workers& TheWorkers() {
    static Workers w;
    return w;
}

struct Body {
    std::string text;
    size_t max;
    bool over = false;
    std::atomic<bool>* cancel;
};

size_t OnData(char* data, size_t size, size_t n, void* user) {
    auto* b = static_cast<Body*>(user);
    const size_t len = size * n;
    // An answer of exactly max bytes is accepted: with max 10 and 6 bytes held, a block of 4 fits
    // and one of 5 ends the transfer. The over flag lets the worker tell this from other write
    // errors.
    if (b->text.size() + len > b->max) {
        b->over = true;
        return 0; // ends the transfer with a write error
    }
    b->text.append(data, len);
    return len;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes libcurl abort the transfer; this is how a cancel reaches a running
    // worker.
    return static_cast<Body*>(user)->cancel->load() ? 1 : 0;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 1;
    for (char c : host) {
        if (c == '.')
            ++parts;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return parts == 4;
}

double WallSeconds() {
    using namespace std::chrono;
    // The steady clock is not moved by changes to the system time.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool WebRequest::Allowed(const std::string& url, std::string& why) {
    if (url.empty()) {
        why = "no address is set";
        return false;
    }
    // The lower-case copy serves only the scheme and host tests; the transfer uses the address as
    // given.
    const std::string lower = Lower(url);
    std::string rest;
    bool https = false;
    if (lower.rfind("https://", 0) == 0) {
        https = true;
        rest = lower.substr(8);
    } else if (lower.rfind("http://", 0) == 0) {
        rest = lower.substr(7);
    } else {
        why = "only https:// and http:// on the loopback host are fetched";
        return false;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            why = "the address holds spaces or control characters";
            return false;
        }
    // The authority ends at the first of these characters, or at the end of the text when there is
    // none.
    const size_t end = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos) {
        why = "addresses with a user name are not fetched";
        return false;
    }
    std::string host = authority;
    if (!host.empty() && host[0] == '[') {
        // A bracketed IPv6 host holds colons itself, so it is cut after the ']': "[::1]:8080"
        // gives "[::1]". Other hosts are cut at the first colon, which drops the port.
        host =
            host.substr(0, host.find(']') == std::string::npos ? host.size() : host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) {
        why = "the address names no host";
        return false;
    }
    const bool loopback = IsLoopbackHost(host);
    if (!https && !loopback) {
        why = "plain http is fetched only from the loopback host; use https";
        return false;
    }
    if (Network::scripted() && !loopback) {
        why = "a scripted run reaches only the loopback host (point it at a server with "
              "`server URL`)";
        return false;
    }
    return true;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds,
                                            size_t maxBytes) {
    auto r = std::make_shared<WebRequest>();
    r->url_ = url;
    r->started_ = engine::Time::realtimeSinceStartup();
    // A negative time-out counts as zero, and the request then ends at the first isDone() that
    // finds no answer.
    r->deadline_ = r->started_ + std::max(0.0f, timeoutSeconds);
    r->wallStarted_ = WallSeconds();
    std::string why;
    if (!Allowed(url, why)) {
        // A refused address still returns a request, already done and carrying the reason, so
        // callers need no null check.
        r->Finish(0, {}, why);
        return r;
    }
    auto shared = r->shared_;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<WebRequest> owner = r;
    // The worker's own wall-clock cap backs up the game-time time-out (a stalled main thread
    // must not leave a transfer hanging for ever).
    const long wallCapMs = static_cast<long>(std::max(30.0f, timeoutSeconds * 3) * 1000);
    std::thread t([url, maxBytes, wallCapMs, shared, finished, owner] {
        Body body{{}, maxBytes, false, &shared->cancel};
        long status = 0;
        std::string error;
        CURL* c = curl_easy_init();
        if (!c) {
            error = "the web client could not start";
        } else {
            curl_easy_setopt(c, CURLOPT_URL, url.c_str());
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
            // Redirects are not followed, since their target would not have gone through
            // Allowed(). A 3xx answer ends up as a status error below.
            curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
            // Keeps libcurl from using signals, which is needed when transfers run on several
            // threads.
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, wallCapMs);
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(wallCapMs, 10000L));
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, &body);
            curl_easy_setopt(c, CURLOPT_USERAGENT, "trainsim");
            const CURLcode rc = curl_easy_perform(c);
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
            // Tested before rc, because an oversized answer also comes back as a write error and
            // would lose its clearer message.
            if (body.over) {
                error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
                body.text.clear();
            } else if (rc != CURLE_OK) {
                error = curl_easy_strerror(rc);
            } else if (status < 200 || status > 299) {
                error = "the server answered " + std::to_string(status);
            }
            curl_easy_cleanup(c);
        }
        // A cancelled request has been settled already or is being shut down, so nothing is posted
        // for it.
        if (!shared->cancel.load()) {
            MainThread::Call([owner, status, text = std::move(body.text), error]() mutable {
                if (auto r = owner.lock())
                    r->Finish(static_cast<int>(status), std::move(text), error);
            });
        }
        finished->store(true);
    });
    TheWorkers().Add(Worker{std::move(t), finished, shared, &shared->cancel});
    return r;
}

bool WebRequest::isDone() {
    if (!done_ && engine::Engine::config().headless) {
        // Let the wall clock catch up with game real time (at most a few frames' worth).
        const double ahead =
            (engine::Time::realtimeSinceStartup() - started_) - (WallSeconds() - wallStarted_);
        if (ahead > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, 0.1)));
    }
    // The time-out is noticed only when someone polls; the cancel flag then tells the worker to
    // stop.
    if (!done_ && engine::Time::realtimeSinceStartup() >= deadline_) {
        shared_->cancel.store(true);
        Finish(0, {}, "timed out");
    }
    return done_;
}

void WebRequest::Abort() {
    if (done_) return;
    shared_->cancel.store(true);
    Finish(0, {}, "aborted");
}

void WebRequest::Finish(int status, std::string text, std::string error) {
    // The first outcome stands, so text and error do not change once the request is done.
    if (done_) return; // a late answer after a time-out or an abort
    done_ = true;
    status_ = status;
    text_ = std::move(text);
    error_ = std::move(error);
}

void WebRequest::StopAll() {
    // A worker that sees its cancel flag posts no answer, so a request still open ends only by its
    // time-out or Abort().
    TheWorkers().StopAll();
}
