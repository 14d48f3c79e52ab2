#include "services/sdk/StandInAdNetwork.h"

#include "engine/core/Log.h"
#include "services/sdk/StandIn.h"

#include <algorithm>

namespace {
// Never destroyed: networks held by other statics unregister while the program exits, after
// function-local statics made later would already be gone.
std::mutex& RegistryMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<StandInAdNetwork*>& Registry() {
    static auto* all = new std::vector<StandInAdNetwork*>;
    return *all;
}
} // namespace

StandInAdNetwork::StandInAdNetwork(std::string name, CallbackThread thread)
    : name_(std::move(name)), thread_(thread), standIn_(sdk::StandIns::Get(name_)) {
    if (thread_ == CallbackThread::Worker) worker_ = std::thread([this] { WorkerLoop(); });
    std::lock_guard l(RegistryMutex());
    Registry().push_back(this);
}

std::vector<StandInAdNetwork*> StandInAdNetwork::All() {
    std::lock_guard l(RegistryMutex());
    return Registry();
}

StandInAdNetwork::~StandInAdNetwork() {
    {
        std::lock_guard l(RegistryMutex());
        auto& all = Registry();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    {
        std::lock_guard l(workMu_);
        stop_ = true;
    }
    workCv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void StandInAdNetwork::SetFill(bool fill) {
    standIn_.SetFill(fill);
}
void StandInAdNetwork::SetLatency(double seconds) {
    standIn_.SetLatency(static_cast<float>(std::max(0.0, seconds)));
}
void StandInAdNetwork::SetShowSeconds(double seconds) {
    std::lock_guard l(mu_);
    showSeconds_ = std::max(0.0, seconds);
}
bool StandInAdNetwork::fill() const {
    return standIn_.fills();
}
double StandInAdNetwork::latency() const {
    return standIn_.latency();
}

void StandInAdNetwork::Schedule(double delay, std::function<void()> fn) {
    events_.push_back({now_ + delay, std::move(fn)});
}

void StandInAdNetwork::Post(double delay, std::function<void()> fn) {
    std::lock_guard l(mu_);
    Schedule(delay, std::move(fn));
}

void StandInAdNetwork::Load(const std::string& unit, std::function<void(bool)> done) {
    const bool filled = standIn_.fills();
    const double latency = standIn_.latency();
    std::lock_guard l(mu_);
    auto& waiting = loading_[unit];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return; // that unit's load is under way already
    // The outcome is fixed when the load starts, as a real network decides at its auction.
    Schedule(latency, [this, unit, filled] {
        std::vector<std::function<void(bool)>> answer;
        {
            std::lock_guard l2(mu_);
            answer.swap(loading_[unit]);
            loading_.erase(unit);
            if (filled) loaded_[unit] = true;
        }
        for (auto& fn : answer)
            if (fn) fn(filled);
    });
}

bool StandInAdNetwork::IsLoaded(const std::string& unit) const {
    std::lock_guard l(mu_);
    auto it = loaded_.find(unit);
    return it != loaded_.end() && it->second;
}

bool StandInAdNetwork::Show(const std::string& unit, std::function<void(bool)> ended) {
    // One advert on screen at a time, across networks, as on a device.
    for (StandInAdNetwork* other : All())
        if (other->showing()) {
            engine::Log::Info(name_ + " stand-in: " + unit + " not shown, " + other->name() +
                              " has an advert on screen");
            return false;
        }
    std::unique_lock l(mu_);
    auto it = loaded_.find(unit);
    if (it == loaded_.end() || !it->second) return false;
    it->second = false;
    engine::Log::Info(name_ + " stand-in: showing " + unit);
    // A callback-less show still counts as on screen until it ends.
    onScreenEnded_ = ended ? std::move(ended) : [](bool) {};
    showingUnit_ = unit;
    showEnds_ = now_ + showSeconds_;
    const unsigned long long serial = ++showSerial_;
    Schedule(showSeconds_, [this, serial] {
        std::function<void(bool)> end;
        {
            std::lock_guard l2(mu_);
            if (serial != showSerial_ || !onScreenEnded_) return; // closed early meanwhile
            end.swap(onScreenEnded_);
            showingUnit_.clear();
        }
        end(true);
    });
    return true;
}

void StandInAdNetwork::CloseEarly() {
    std::function<void(bool)> end;
    {
        std::lock_guard l(mu_);
        end.swap(onScreenEnded_);
        showingUnit_.clear();
        ++showSerial_;
    }
    if (end) Deliver([end] { end(false); });
}

bool StandInAdNetwork::showing() const {
    std::lock_guard l(mu_);
    return static_cast<bool>(onScreenEnded_);
}

std::string StandInAdNetwork::showingUnit() const {
    std::lock_guard l(mu_);
    return onScreenEnded_ ? showingUnit_ : std::string();
}

double StandInAdNetwork::showingSecondsLeft() const {
    std::lock_guard l(mu_);
    return onScreenEnded_ ? std::max(0.0, showEnds_ - now_) : 0.0;
}

void StandInAdNetwork::Tick(double now) {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard l(mu_);
        now_ = now;
        // Events keep their order; a callback may schedule more, which wait for a later Tick.
        auto it = std::stable_partition(events_.begin(), events_.end(),
                                        [now](const Event& e) { return e.due > now; });
        for (auto d = it; d != events_.end(); ++d)
            due.push_back(std::move(d->fn));
        events_.erase(it, events_.end());
    }
    for (auto& fn : due)
        Deliver(std::move(fn));
    // The worker still answers on its own thread, but the frame waits for it: the game's clock
    // (simulated when headless) must not run ahead of answers that are due, or a scripted run
    // would see them at a different frame each time.
    if (!due.empty()) Flush();
}

void StandInAdNetwork::Deliver(std::function<void()> fn) {
    if (thread_ == CallbackThread::Main) {
        fn();
        return;
    }
    {
        std::lock_guard l(workMu_);
        work_.push_back(std::move(fn));
    }
    workCv_.notify_one();
}

void StandInAdNetwork::WorkerLoop() {
    std::unique_lock l(workMu_);
    for (;;) {
        workCv_.wait(l, [this] { return stop_ || !work_.empty(); });
        if (stop_) return;
        auto fn = std::move(work_.front());
        work_.pop_front();
        workerBusy_ = true;
        l.unlock();
        fn();
        l.lock();
        workerBusy_ = false;
        if (work_.empty()) idleCv_.notify_all();
    }
}

void StandInAdNetwork::Flush() {
    if (thread_ != CallbackThread::Worker) return;
    std::unique_lock l(workMu_);
    idleCv_.wait(l, [this] { return stop_ || (work_.empty() && !workerBusy_); });
}

void StandInAdNetwork::Record(const std::string& call) {
    standIn_.Record(call);
}

int StandInAdNetwork::calls(const std::string& call) const {
    return sdk::StandIns::Calls(name_ + "." + call);
}
