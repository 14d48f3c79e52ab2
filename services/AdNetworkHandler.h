#pragma once
// Base of the six advertising-network adapters: a component on the plug-in object that serves
// one network's code for the advert orchestration, over that network's SDK (the desktop
// stand-in, StandInAdNetwork). Attach() connects both; until then every request fails over
// at once, so a missing network never leaves a request stuck.
#include "engine/core/Component.h"
#include "services/AdNetworkAdapter.h"

#include <atomic>
#include <string>

class AdOrchestration;
class StandInAdNetwork;

class AdNetworkHandler : public engine::Behaviour, public AdNetworkAdapter {
  public:
    /// `ads` and `sdk` must outlive this component (both live for the whole run).
    void Attach(AdOrchestration* ads, StandInAdNetwork* sdk);
    StandInAdNetwork* sdk() const { return sdk_; }
    /// Initialises the network with its identifiers (the start-up sequence).
    virtual void Initialize() {}
    bool isInitialized() const { return initialized_; }

  protected:
    /// Records a call of this network's SDK for `sdk.calls` ("VUNGLE.LoadAd.SKIP").
    void Record(const std::string& call) const;
    AdOrchestration* ads_ = nullptr;
    StandInAdNetwork* sdk_ = nullptr;
    std::atomic<bool> initialized_{false};
};
