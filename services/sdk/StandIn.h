#pragma once
// The desktop stand-ins for the vendor SDKs (advert networks, games service, social sign-in,
// analytics). Each stand-in registers itself under the name scripts use (`ADMOB`, `VUNGLE`,
// ..., `games`, `social`, `analytics`), answers the way its settings say, on a thread of its
// own as the real SDK would, and records every call so scripts can count them:
//
//     sdk VUNGLE fail              # the next requests fail
//     sdk VUNGLE latency 2.5       # answers come 2.5 s (game real time) after the request
//     expect sdk.calls ShowInterstitial == 1
//
// A stand-in's settings: `fill` (answers succeed; a rewarded video plays to its end by
// itself), `fail` (answers fail), `latency` seconds before an answer. Defaults: fill, 0.5 s.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class StandIn {
  public:
    explicit StandIn(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    /// Answers succeed (true) or fail (false). Any thread.
    bool fills() const;
    float latency() const;
    void SetFill(bool fill);
    void SetLatency(float seconds);

    /// Records one call `call` (counted as `call` and as `NAME.call`). Any thread.
    void Record(std::string_view call);

    /// Runs `answer(fills())` on the stand-ins' worker thread `latency()` seconds of game real
    /// time from now (read on the main thread; the answer thread is not the main thread, as with
    /// the vendor SDKs: hand game work to MainThread, or set the advert state integers).
    /// Main thread.
    void Answer(std::function<void(bool filled)> answer);

  private:
    std::string name_;
    mutable std::mutex m_;
    bool fill_ = true;
    float latency_ = 0.5f;
};

class StandIns {
  public:
    /// The stand-in called `name`, made on first use. The name must be an ADS member name or
    /// `games`, `social`, `analytics` for scripts to reach it (`sdk NAME ...`).
    static StandIn& Get(std::string_view name);
    /// The stand-in called `name`, or null when none registered.
    static StandIn* Find(std::string_view name);
    /// Names of all stand-ins, sorted.
    static std::vector<std::string> Names();
    /// Times the call was recorded (any stand-in; `NAME.call` for one of them). Any thread.
    static int Calls(std::string_view call);
    /// Every call recorded, in order ("ADMOB.RequestInterstitial"). Any thread.
    static std::vector<std::string> CallLog();

    /// Hands due answers to the worker thread; the dispatcher's executor calls it every pass.
    static void Pump();
    /// Forgets recorded calls and pending answers, back to default settings (tests).
    static void Reset();
    /// Stops the worker thread (end of program; tests).
    static void Shutdown();
};

} // namespace sdk
