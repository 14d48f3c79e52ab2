#pragma once
// Prepares the start-up menu advert: the image of the promoted app (common document,
// MenuAd.TrelvoAd) is downloaded to the fixed file "/trelvo_ad.jpg" in the data folder at most
// once a day per promoted package ("previous_pkg", "last_download_time" as the local date
// "YYYY-MM-DD"), and the cross-promotion icons are fetched again when the document's
// MiniMoreGames.version changes (DownloadMiniGamesTask). A download that fails, or that is not
// an image, keeps the image already on disk; the start-up then goes on without a new one.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

class TrelvoAdHandler_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<TrelvoAdHandler_Trelvo> Instance;
    /// The menu-advert image is ready, or was skipped.
    bool isIntialized = false;

    void Awake() override;
    /// Started by the start-up when MenuAds[0] is TRELVO; ends with OnTrelvoAdLoaded().
    engine::Routine Initialize();
    /// Fetches the cross-promotion icons one app after the other.
    engine::Routine DownloadMiniMoreGames();
    /// The menu-advert image's path.
    static std::string ImagePath();
    /// Whole local calendar days from `date` ("YYYY-MM-DD") to today; -1 when unreadable.
    static int DaysSince(const std::string& date);
    static std::string Today();

  private:
    void Done();
};
