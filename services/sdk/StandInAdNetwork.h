#pragma once
// A desktop stand-in for one advertising network's SDK, over the network's sdk::StandIn
// (its settings and call record). It fills or fails every load, after a latency in seconds of
// the game's real-time clock (the runner's simulated clock when headless, so scripts are
// deterministic), and answers on the main thread or on its own worker thread, as the real SDK
// it stands for would. A shown advert stays on screen for `showSeconds`; with fill, a rewarded
// video plays to its end by itself, and the player may close an advert early (CloseEarly).
//
// Scripts steer it with `sdk NETWORK fill`, `sdk NETWORK fail`, `sdk NETWORK latency SECONDS`
// and count its calls with `sdk.calls NETWORK.Call` (the adapters name the calls).
// Defaults: fill, latency 0.5 s, shows of 1 s.
//
// Threads: Load/Show/IsLoaded/CloseEarly/settings may be called from any thread; Tick from
// the main thread once per frame releases the events that are due, running main-thread
// callbacks inside Tick and handing worker-thread ones to the worker, then waiting until the
// worker has run them (so answers land at the same frame in every run). Callbacks run without
// the network's lock held, so they may call back into the network; they must not wait for the
// main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {
class StandIn;
}

class StandInAdNetwork {
  public:
    enum class CallbackThread { Main, Worker };

    /// `name` is the network's member name ("ADMOB"): its sdk::StandIn, logs and call names.
    StandInAdNetwork(std::string name, CallbackThread thread);
    ~StandInAdNetwork();
    StandInAdNetwork(const StandInAdNetwork&) = delete;
    StandInAdNetwork& operator=(const StandInAdNetwork&) = delete;

    const std::string& name() const { return name_; }
    CallbackThread callbackThread() const { return thread_; }

    void SetFill(bool fill);
    void SetLatency(double seconds);
    void SetShowSeconds(double seconds);
    bool fill() const;
    double latency() const;

    /// Starts loading `unit` (a placement, zone or ad-unit id); `done(filled)` runs once the
    /// latency has passed. A unit that is loading already gets the answer of that load.
    void Load(const std::string& unit, std::function<void(bool filled)> done);
    /// A load of `unit` filled and has not been shown since.
    bool IsLoaded(const std::string& unit) const;
    /// Shows the loaded advert of `unit`: false (and nothing shown) when none is loaded or an
    /// advert of any network is on screen already. After
    /// `showSeconds` the advert ends by itself: `ended(true)`, a complete view. CloseEarly
    /// ends the advert on screen at once with `ended(false)`.
    bool Show(const std::string& unit, std::function<void(bool completed)> ended);
    void CloseEarly();
    /// True while an advert of this network is on screen.
    bool showing() const;
    /// The unit on screen ("" when none) and the seconds it has left.
    std::string showingUnit() const;
    double showingSecondsLeft() const;
    /// Every network alive now (for the on-screen panel).
    static std::vector<StandInAdNetwork*> All();
    /// Runs `fn` on the callback thread after `delay` seconds (network events that follow no
    /// load, such as a server-side reward validation).
    void Post(double delay, std::function<void()> fn);

    /// Releases due events; `now` is the game's real-time clock in seconds (main thread).
    void Tick(double now);
    /// Waits until the worker has run everything handed to it (tests and scripts).
    void Flush();

    /// Records a call of this network ("LoadInterstitial", counted as "ADMOB.LoadInterstitial").
    void Record(const std::string& call);
    /// How many times this network recorded `call`.
    int calls(const std::string& call) const;

  private:
    struct Event {
        double due;
        std::function<void()> fn;
    };
    void Schedule(double delay, std::function<void()> fn);
    void Deliver(std::function<void()> fn);
    void WorkerLoop();

    const std::string name_;
    const CallbackThread thread_;
    sdk::StandIn& standIn_;
    mutable std::mutex mu_;
    double showSeconds_ = 1.0;
    double now_ = 0;
    std::vector<Event> events_;
    std::map<std::string, std::vector<std::function<void(bool)>>> loading_;
    std::map<std::string, bool> loaded_;
    std::function<void(bool)> onScreenEnded_;
    std::string showingUnit_;
    double showEnds_ = 0;
    unsigned long long showSerial_ = 0;

    std::mutex workMu_;
    std::condition_variable workCv_;
    std::condition_variable idleCv_;
    std::deque<std::function<void()>> work_;
    bool workerBusy_ = false;
    bool stop_ = false;
    std::thread worker_;
};
