#pragma once
// The start-up reachability check (on the plug-in object): one request to an address that is
// expected to answer, abandoned after `timeOut` seconds of frame time.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

class InternetHandler : public engine::Behaviour {
  public:
    static engine::Ref<InternetHandler> Instance;

    /// Seconds of frame time the check may take.
    float timeOut = 10;
    /// Frame time spent so far (not reset between checks: the layer checks once per run).
    float timer = 0;
    /// The check ran out of time.
    bool failed = false;
    /// Address requested (a setting, empty: no network check, the run is offline; a server
    /// root replaces it with root + "/").
    std::string reachabilityURL;

    void Awake() override;

    /// Calls `callback(true)` when the address answered in time without an error, otherwise
    /// `callback(false)`. In a scripted run `network offline` answers false at once, and
    /// `network online` answers true at once unless a server root is set (then the server's
    /// "/" is asked for real).
    engine::Routine CheckInternetConnection(std::function<void(bool)> callback);
};
