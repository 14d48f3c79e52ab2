#pragma once
// Counts this installation once on the maker's install-count server: the first start with a
// network asks TrackServer + "/gamedownload/installcount.php?gamesid=" + the package id (the
// id URL-encoded); a served answer stores "CountIncreasedOnInstall" = "Increased", so later
// starts ask nothing. A failed request is logged and tried again at the next start.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

class TrackInstallsHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<TrackInstallsHandler> Instance;
    /// The install-count server (a setting; a server root set for the run replaces the whole
    /// address with root + "/installcount.php").
    std::string TrackServer = "https://www.trelvo.example";
    bool isInitialized = false;

    void Awake() override;
    engine::Routine Initialize();
    /// The address asked for `packageId`.
    std::string RequestAddress(const std::string& packageId) const;
};
