#include "services/sdk/StandIn.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

namespace sdk {

namespace {

// `due` is in game real time. `filled` is the setting at the time of the request, so a later
// SetFill does not change an answer already owed.
struct Pending {
    double due;
    uint64_t seq;
    bool filled;
    std::function<void(bool)> answer;
};

// The thread vendor answers arrive on.
class AnswerThread {
  public:
    ~AnswerThread() { Stop(); }
    void Post(std::function<void()> fn) {
        {
            std::lock_guard<std::mutex> lock(m_);
            // True at first use and again after Stop has joined the thread, so the worker restarts
            // on demand. `stop_` must be cleared first or the new thread could leave early.
            if (!thread_.joinable()) {
                stop_ = false;
                thread_ = std::thread([this] { Run(); });
            }
            queue_.push_back(std::move(fn));
        }
        cv_.notify_one();
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_one();
        // Joined without the lock, which the worker needs to take its remaining work: Run returns
        // only once the queue is empty, so answers already queued still run. Must not be called
        // from an answer, as the thread would join itself.
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(m_);
        queue_.clear();
    }

  private:
    void Run() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (queue_.empty()) return; // stopping with nothing left
                fn = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs unlocked, so a slow answer does not block Post.
            fn();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    std::thread thread_;
    bool stop_ = false;
};

struct Registry {
    std::mutex m;
    std::map<std::string, std::unique_ptr<StandIn>, std::less<>> standIns;
    std::map<std::string, int, std::less<>> counts;
    std::vector<std::string> log;
    // Main thread only.
    std::vector<Pending> pending;
    uint64_t seq = 0;
};

Registry& R() {
    static Registry r;
    return r;
}

AnswerThread& Answers() {
    static AnswerThread t;
    return t;
}

// Answers handed to the answer thread and not yet back. While there are any, a headless run
// (which steps frames far faster than real time) waits for the wall clock to catch up with game
// real time, so a busy machine that is slow to run the answer thread cannot make a script's
// `within` run out first.
std::atomic<int> gInFlight{0};
double gSimSince = 0, gWallSince = 0; // main thread

double Wall() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void HoldForAnswers() {
    if (gInFlight.load() == 0 || !engine::Engine::config().headless) return;
    // Game time passed minus wall time passed since the marks. With 0.50 s of game time against
    // 0.02 s of wall time the game is 0.48 s ahead; this pass sleeps 0.1 s at most and the next
    // one checks again.
    const double ahead = (engine::Time::realtimeSinceStartup() - gSimSince) - (Wall() - gWallSince);
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, 0.1)));
}

} // namespace

bool StandIn::fills() const {
    std::lock_guard<std::mutex> lock(m_);
    return fill_;
}

float StandIn::latency() const {
    std::lock_guard<std::mutex> lock(m_);
    return latency_;
}

void StandIn::SetFill(bool fill) {
    std::lock_guard<std::mutex> lock(m_);
    fill_ = fill;
}

void StandIn::SetLatency(float seconds) {
    std::lock_guard<std::mutex> lock(m_);
    latency_ = std::max(0.0f, seconds);
}

void StandIn::Record(std::string_view call) {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.m);
    const std::string qualified = name_ + "." + std::string(call);
    // A ShowInterstitial on VUNGLE counts under "ShowInterstitial" and "VUNGLE.ShowInterstitial",
    // but is logged once, under the full name.
    ++r.counts[std::string(call)];
    ++r.counts[qualified];
    r.log.push_back(qualified);
}

void StandIn::Answer(std::function<void(bool)> answer) {
    Registry& r = R();
    r.pending.push_back(Pending{engine::Time::realtimeSinceStartup() + latency(), r.seq++, fills(),
                                std::move(answer)});
}

StandIn& StandIns::Get(std::string_view name) {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.standIns.find(name);
    if (it == r.standIns.end())
        it = r.standIns.emplace(std::string(name), std::make_unique<StandIn>(std::string(name)))
                 .first;
    return *it->second;
}

StandIn* StandIns::Find(std::string_view name) {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.standIns.find(name);
    return it == r.standIns.end() ? nullptr : it->second.get();
}

std::vector<std::string> StandIns::Names() {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.m);
    std::vector<std::string> out;
    for (const auto& [n, s] : r.standIns)
        out.push_back(n);
    return out;
}

int StandIns::Calls(std::string_view call) {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.counts.find(call);
    return it == r.counts.end() ? 0 : it->second;
}

std::vector<std::string> StandIns::CallLog() {
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.m);
    return r.log;
}

void StandIns::Pump() {
    HoldForAnswers();
    Registry& r = R();
    if (r.pending.empty()) return;
    const double now = engine::Time::realtimeSinceStartup();
    // Due answers go out in the order they fall due (then in the order asked).
    std::vector<Pending> due;
    for (auto it = r.pending.begin(); it != r.pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = r.pending.erase(it);
        } else {
            ++it;
        }
    }
    // A request at 1.0 s with latency 2.5 is due at 3.5, one at 2.0 s with latency 0.5 at 2.5, so
    // the later request is answered first.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& p : due) {
        // Counted before Post, so the worker cannot subtract first. The clock marks are set only
        // when nothing else is in flight, since they serve the whole group.
        if (gInFlight.fetch_add(1) == 0) {
            gSimSince = engine::Time::realtimeSinceStartup();
            gWallSince = Wall();
        }
        Answers().Post([fn = std::move(p.answer), filled = p.filled] {
            fn(filled);
            gInFlight.fetch_sub(1);
        });
    }
}

void StandIns::Reset() {
    // Stopped before the tables are cleared, so a last answer cannot record into them afterwards,
    // and before `r.m` is locked, because an answer calling Record would wait for that lock while
    // this waits for the thread.
    Answers().Stop();
    gInFlight = 0; // answers dropped with the thread's queue
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.m);
    r.counts.clear();
    r.log.clear();
    r.pending.clear();
    for (auto& [n, s] : r.standIns) {
        s->SetFill(true);
        s->SetLatency(0.5f);
    }
}

// Counts, log, settings and pending answers stay as they are, unlike after Reset.
void StandIns::Shutdown() {
    Answers().Stop();
    gInFlight = 0;
}

} // namespace sdk
